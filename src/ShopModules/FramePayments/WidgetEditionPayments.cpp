/*
 * Builds the payments page and keeps its two warnings in step with what they depend on. The
 * showcase warning follows the checkbox at once, before anything is stored, while the sandbox
 * warning is recomputed from the listing's rows when the listing reports a change. The checkbox
 * value goes into the settings record only in saveProperties().
 */
#include "WidgetEditionPayments.h"

#include "ColorUtils.h"
#include "DocumentModuleProcessor.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleSettings.h"
#include "ModuleShop.h"
#include "PaymentCredentials.h"
#include "Project.h"
#include "SystemTables.h"
#include "WidgetListingEditModule.h"
#include "WidgetListingPayment.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* newWarningLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setMargin(15);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                             .arg(ColorUtils::colorToCss(ColorUtils::bootstrapColorBackground(2)),
                                  ColorUtils::colorToCss(ColorUtils::bootstrapColorText(2))));
    // Hidden from the start; the update methods decide when each warning is shown.
    label->hide();
    return label;
}

} // namespace

WidgetEditionPayments::WidgetEditionPayments(QWidget* parent)
    : QWidget(parent)
    , mGlobalSettings(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    // Needs an open project. The result is kept because the checkbox, created further down,
    // depends on it.
    const bool settingsRead = mGlobalSettings.initializeSingle(Project::instance()->activeLocalDB());

    layout->addSpacing(10);
    mLabelWarning = newWarningLabel(tr("Warning payment are disabled"), this);
    mLabelWarning->setObjectName(QStringLiteral("label_warning_mode_vitrine"));
    layout->addWidget(mLabelWarning);
    mLabelSandbox = newWarningLabel(QString(), this);
    mLabelSandbox->setObjectName(QStringLiteral("label_warning_sandbox"));
    layout->addWidget(mLabelSandbox);

    auto* description = new QLabel(tr("Description payment list"), this);
    description->setWordWrap(true);
    layout->addWidget(description);

    mListing = new WidgetListingPayment(this);
    layout->addWidget(mListing, 1);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, mListing,
            &WidgetListingEditModule::refreshList);
    // Adding or editing a method can change which credentials are in use, so the warning is
    // computed again after each change.
    connect(mListing, &WidgetListingEditModule::modified, this, &WidgetEditionPayments::updateLabelWarningSandbox);

    auto* descriptionVitrine = new QLabel(tr("Description mode vitrine"), this);
    descriptionVitrine->setWordWrap(true);
    layout->addWidget(descriptionVitrine);

    mCheckDisablePayment = new QCheckBox(tr("Disable payment (mode vitrine)"), this);
    mCheckDisablePayment->setObjectName(QStringLiteral("check_disable_payment"));
    if (settingsRead && mGlobalSettings.settings()) {
        mCheckDisablePayment->setChecked(mGlobalSettings.settings()->payment().paymentDisabled());
    } else {
        // The disabled state is also what saveProperties() tests, so a switch that never received
        // the stored value can't overwrite it.
        mCheckDisablePayment->setEnabled(false);
        mCheckDisablePayment->setToolTip(tr("The payment settings of this shop could not be read."));
    }
    // Connected after the stored value is set, so that first change triggers no update; the
    // constructor calls the slot itself at the end.
    connect(mCheckDisablePayment, &QCheckBox::toggled, this, &WidgetEditionPayments::updateLabelWarningModeVitrine);
    layout->addWidget(mCheckDisablePayment);
    layout->addSpacing(20);

    // The rows must be loaded before the sandbox warning is computed, since it reads them from the
    // view.
    mListing->refreshList();
    updateLabelWarningModeVitrine();
    updateLabelWarningSandbox();
}

bool WidgetEditionPayments::saveProperties()
{
    // Nothing to store counts as success, so the frame can close without a question.
    if (!mCheckDisablePayment->isEnabled() || !mGlobalSettings.settings())
        return true;
    mGlobalSettings.settings()->payment().setPaymentDisabled(mCheckDisablePayment->isChecked());
    return mGlobalSettings.save();
}

void WidgetEditionPayments::updateLabelWarningModeVitrine()
{
    mLabelWarning->setVisible(mCheckDisablePayment->isChecked());
}

void WidgetEditionPayments::updateLabelWarningSandbox()
{
    QStringList names;
    // Offline the list stays empty, which hides the warning even if some methods use test
    // credentials.
    if (Project::instance()->isConnectedToCloud()) {
        for (const Document& row : mListing->view()->getDocuments()) {
            DocumentModuleProcessor processor;
            // The order matters: the module is chosen by key, then given the row's settings, and
            // only then are its credentials examined. A row failing either of the first two steps
            // is left out of the warning.
            if (processor.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE))
                && processor.initializeModuleFromDoc(const_cast<Document*>(&row))
                && PaymentModeSettings::usesSandboxCredentials(processor.moduleSettings()))
                names << ViewModuleItemDelegate::displayName(&row);
        }
    }
    mLabelSandbox->setText(tr("Your shop is online, but these payment methods use test credentials and take no real "
                              "payment: %1")
                               .arg(names.join(QStringLiteral(", "))));
    // The text is set even with no names, but is then hidden. With two such methods, "A" and "B",
    // it ends in "A, B".
    mLabelSandbox->setVisible(!names.isEmpty());
}
