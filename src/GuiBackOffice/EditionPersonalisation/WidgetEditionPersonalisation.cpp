/*
 * Binds the shop's stored global settings to the design controls: the settings are read once and
 * copied, and the controls change the copy through a pointer to its design. A modified() signal
 * then leads to saveProperties(), which writes the whole copy back. When the settings can't be
 * read, a notice takes the controls' place and controls() stays null.
 */
#include "WidgetEditionPersonalisation.h"

#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "WidgetCustomLevel1.h"
#include "TransactionSqlToken.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetEditionPersonalisation::WidgetEditionPersonalisation(QWidget* parent)
    : QWidget(parent), mWrapper(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    if (!mWrapper.initializeSingle(Project::instance() ? Project::instance()->activeLocalDB() : nullptr)) {
        LOG_STREAM(2) << "initializeSingle";
        // Nothing to edit: a page on the defaults would overwrite the stored design.
        auto* notice = new QLabel(tr("The shop's settings can't be read: its design can't be changed."), this);
        notice->setObjectName(QStringLiteral("label_design_unavailable"));
        notice->setWordWrap(true);
        layout->addWidget(notice);
        layout->addStretch();
        return;
    }
    mWorkingCopy.copy(mWrapper.settings());
    mControls = new WidgetCustomLevel1(this, &mWorkingCopy.shopDesign());
    // Connected after the controls are built: the modified() they emit while filling in missing
    // colours reaches no slot, so opening the page stores nothing.
    connect(mControls, &WidgetCustomLevel1::modified, this, &WidgetEditionPersonalisation::saveProperties);
    layout->addWidget(mControls);
}

bool WidgetEditionPersonalisation::saveProperties()
{
    ModuleGlobalSerializableSettings* stored = mWrapper.settings();
    if (!stored)
        return false;
    const ShopCacheControl cache = mWorkingCopy.cacheControl();
    mWorkingCopy.cacheControl().clearResourcesCache();
    stored->copy(&mWorkingCopy);
    LOG_STREAM(1) << "WidgetEditionPersonalisation saveProperties";
    if (mWrapper.save())
        return true;
    // Not stored: the counter goes up once the change is.
    mWorkingCopy.cacheControl() = cache;
    // The wrapper's record took the raised counter above, so it gets the previous one back as
    // well.
    stored->copy(&mWorkingCopy);
    MessageBoxDravo::warning(this, QString(),
                             TransactionSqlToken::explained(
                                 tr("The design could not be saved. Your changes are kept on the page and saved with the next one.")));
    return false;
}
