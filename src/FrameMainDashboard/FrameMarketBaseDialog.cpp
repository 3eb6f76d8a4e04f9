/*
 * Stacks two bars over a content layout and governs how a frame is entered and left. A run goes
 * through exec() and done(), which restore and save the geometry around the base dialog's own
 * work. The two leave questions share one process-wide flag through dropUnattended(), which they
 * consult before the box opens and again once it closes.
 */
#include "FrameMarketBaseDialog.h"

#include "ColorUtils.h"
#include "DrawUtils.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "StringUtils.h"
#include "TransactionSqlToken.h"

#include <QGroupBox>

namespace {

// Shared by all frames, so a question already on screen sees a change made while it waits.
bool gFramesUnattended = false;

} // namespace

FrameMarketBaseDialog::FrameMarketBaseDialog(QWidget* parent, const QString& title)
    : FrameDialogBaseCommon(parent, title)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    mToolbar = new ToolbarFrame(this);
    // Back goes through the virtual reject(), so a subclass that overrides it decides what Back
    // does.
    connect(mToolbar, &ToolbarFrame::backRequested, this, &FrameMarketBaseDialog::reject);
    outer->addWidget(mToolbar);

    mToolbarSecondary = new ToolbarSecondaryFrame(this);
    outer->addWidget(mToolbarSecondary);
    // A hidden widget takes no room in the layout, so the content starts right under the top bar
    // until enableSecondaryToolbar().
    mToolbarSecondary->hide();

    mLayoutContent = new QVBoxLayout;
    mLayoutContent->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(mLayoutContent, 1);

    mToolbar->setTitle(title);
    QWidget::setWindowTitle(title);
    mLayoutCentral = mLayoutContent.data();
}

// Hides QWidget::setWindowTitle(), which is not virtual: a call through a QWidget pointer changes
// the window title and leaves the bar's text as it was.
void FrameMarketBaseDialog::setWindowTitle(const QString& title)
{
    mToolbar->setTitle(title);
    QWidget::setWindowTitle(title);
}

void FrameMarketBaseDialog::enableMultilang()
{
    mToolbar->enableMultilang();
}

void FrameMarketBaseDialog::enableSecondaryToolbar()
{
    mToolbarSecondary->show();
}

void FrameMarketBaseDialog::applySettingsStyle(QWidget* content)
{
    if (!content)
        return;
    // int(0.1 * 255) is 25, so the border is black at about a tenth of full opacity.
    const QString border = ColorUtils::colorToCss(QColor(0, 0, 0, int(0.1 * 255)));
    for (QGroupBox* box : content->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The unique name lets the #%1 selectors hit this box alone and not boxes nested in it. It
        // replaces any object name the box had, so look boxes up by name before this call.
        box->setObjectName(QStringLiteral("custom_name") + StringUtils::generateUniqueId(box));
        const QString name = box->objectName();
        box->setStyleSheet(
            QStringLiteral("QGroupBox#%1 { /* font-size: 18px; */ font-weight: normal;"
                           " border: 1px solid %2; border-radius: 5px; margin-top: 25px;"
                           " margin-bottom: 10px; }"
                           " QGroupBox#%1::title { subcontrol-origin: margin; left: 0px;"
                           " padding: 0 3px 0 0px; }"
                           " QWidget { font-family: ''; /* font-size: 14px; */ }")
                .arg(name, border));
    }
    // This search goes through all depths, so a nested group box gets 18 pixels too, though no
    // border.
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        DrawUtils::setWidgetTextPixelSize(widget, qobject_cast<QGroupBox*>(widget) ? 18 : 14);
    }
    DrawUtils::setWidgetColorBackground(content, Qt::white);
}

QColor FrameMarketBaseDialog::backgroundCentralDefault()
{
    return Qt::white;
}

int FrameMarketBaseDialog::exec()
{
    mGeometryManager.restoreGeometry();
    return FrameDialogBaseCommon::exec();
}

void FrameMarketBaseDialog::done(int result)
{
    // Saved first, while the frame still has the geometry the user left it with.
    mGeometryManager.saveGeometry();
    FrameDialogBaseCommon::done(result);
}

void FrameMarketBaseDialog::setUnattended(bool unattended)
{
    gFramesUnattended = unattended;
}

bool FrameMarketBaseDialog::isUnattended()
{
    return gFramesUnattended;
}

bool FrameMarketBaseDialog::dropUnattended()
{
    // Logs on each call while the flag is set, so callers return at once on true and one leave
    // gives one line.
    if (!gFramesUnattended)
        return false;
    LOG_STREAM(1) << metaObject()->className() << ": " << editedWorkName()
                  << " left unsaved: its changes are dropped, nobody there to confirm them";
    return true;
}

QString FrameMarketBaseDialog::editedWorkName() const
{
    return QLatin1Char('"') + windowTitle() + QLatin1Char('"');
}

bool FrameMarketBaseDialog::askSaveBeforeLeaving(const QString& question)
{
    if (dropUnattended())
        return true;
    const auto answer = MessageBoxDravo::question(this, QString(), question,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                  QMessageBox::Yes);
    // The program was told to end while the question was on screen.
    if (dropUnattended())
        return true;
    // After Yes the ending belongs to accept(); the false returned tells the caller not to close a
    // second time.
    if (answer == QMessageBox::Yes)
        accept();
    return answer == QMessageBox::No;
}

bool FrameMarketBaseDialog::askLeaveUnsaved(const QString& question)
{
    if (dropUnattended())
        return true;
    const auto answer = MessageBoxDravo::question(this, QString(), TransactionSqlToken::explained(question),
                                                  QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::No);
    // The flag comes first, so a program told to end during the question leaves even when the
    // answer was No.
    return dropUnattended() || answer == QMessageBox::Yes;
}

void FrameMarketBaseDialog::onFrameRaise()
{
    // The bar then rebuilds its language buttons, picking up languages changed while another frame
    // was on top.
    FrameDialogBaseCommon::onFrameRaise();
    mToolbar->onFrameRaise();
}
