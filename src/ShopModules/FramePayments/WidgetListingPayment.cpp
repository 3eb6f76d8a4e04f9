/*
 * Lists the payment methods as cards that also tell whether each one is ready for use. The listing
 * creates a WidgetPaymentItem per row, and load() binds the row to its module, fills the icon and
 * text, then derives the status from the module's settings. That result is held in mComplete, so
 * isComplete() reflects the last load and not later edits.
 */
#include "WidgetListingPayment.h"

#include "ColorUtils.h"
#include "DocumentModuleProcessor.h"
#include "ModuleSettings.h"
#include "ModuleShop.h"
#include "SystemTables.h"
#include "WidgetKitFileResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the module icon and the status icon. A path that gives no image clears the label, so
// an item loaded again doesn't keep its former picture.
void setLabelPixmap(QLabel* label, const QString& path, int size)
{
    const QPixmap pixmap(path);
    label->setPixmap(pixmap.isNull() ? QPixmap()
                                     : pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QLabel* newItemLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Clicks on the label reach the card itself, which handles them as a whole.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

WidgetListingPayment::WidgetListingPayment(QWidget* parent)
    : WidgetListingEditModule(parent, ModuleShopManager::TYPE_MODULE_PAYMENT)
{
    view()->setDisplayMode(1);
    // Tall enough for the description and a status of three lines (the field at fault named),
    // both wrapped.
    view()->setItemSizeHint(QSize(300, 200));
    // One text serves both the button and the title of the dialog.
    const QString addText = tr("Add a new payment system");
    view()->newItemCentralButton()->setText(addText);
    setTitleNewComponentDialog(addText);
    setMessageNoAvailableModule(tr("No other payment system available !"));
    setMinimumSizeDialogAddNewModule(QSize(700, 500));
}

MainIconItem* WidgetListingPayment::newInstanceOfMainItem(MainItemDocView* view)
{
    return new WidgetPaymentItem(view);
}

// The labels are created in the initialiser list with the item as parent; the body only arranges
// them, the icon and text in the upper row and the status in the lower one.
WidgetPaymentItem::WidgetPaymentItem(MainItemDocView* view)
    : MainIconItem(view)
    , mLabelIcon(newItemLabel(this))
    , mLabelText(newItemLabel(this))
    , mLabelStatusIcon(newItemLabel(this))
    , mLabelStatus(newItemLabel(this))
    , mGreyColor(QStringLiteral("#666666"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* first = new QHBoxLayout();
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(20);
    auto* iconColumn = new QVBoxLayout();
    iconColumn->addWidget(mLabelIcon, 0, Qt::AlignTop);
    iconColumn->addStretch();
    first->addLayout(iconColumn);
    mLabelText->setWordWrap(true);
    mLabelText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mLabelText->setTextFormat(Qt::RichText);
    first->addWidget(mLabelText, 1);
    layout->addLayout(first);

    auto* second = new QHBoxLayout();
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(mLabelStatusIcon, 0, Qt::AlignTop);
    // Wrapped: the reason a method is not usable yet is read in full within the card.
    mLabelStatus->setWordWrap(true);
    mLabelStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The stretch gives the text all the width left by the icon, which the wrapping relies on.
    second->addWidget(mLabelStatus, 1);
    layout->addLayout(second);

    const QString grey = QStringLiteral("color: %1;").arg(mGreyColor.name());
    mLabelText->setStyleSheet(grey);
    mLabelStatus->setStyleSheet(grey);
}

void WidgetPaymentItem::load()
{
    DocumentModuleProcessor processor;
    const bool bound = processor.initializeModule(document()->valueString(TableGeneratedCode::F_KEYFILE))
                       && processor.initializeModuleFromDoc(document());
    // Read whether or not the binding succeeded: a module found by key can still supply its icon
    // and label, and a null one is handled below.
    const ModuleShop* module = processor.module();
    // The settings are consulted only after a successful binding, so a row that can't be bound
    // counts as incomplete.
    mComplete = bound && processor.moduleSettings()->settingsAreCorrectlyFilled();
    // Empty both for a complete row and for one that couldn't be bound; the latter gets the
    // general message below.
    const QString problem = bound && !mComplete ? processor.moduleSettings()->problem() : QString();
    setLabelPixmap(mLabelIcon, module ? module->iconFilePath() : QString(), 70);

    QString name = document()->valueString(TableGeneratedCodeLocalized::F_LOC_NAME);
    // The module's label stands in only when the row has no name of its own; with neither, the
    // name stays empty.
    if (name.isEmpty() && module)
        name = module->label(ModuleShop::LABEL_NAME);
    const QString description = module ? module->label(ModuleShop::LABEL_DESCRIPTION) : QString();
    // The merchant's name is plain text, not markup.
    QString text = QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>\n") + description
                   + QStringLiteral("\n");
    // Turns the separators above and any line breaks in the description into markup together:
    // "Card" with "A\nB" gives "<b>Card</b><br>A<br>B<br>".
    text.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    mLabelText->setText(text);

    setLabelPixmap(mLabelStatusIcon, WidgetKitFileResources::iconCheck(mComplete), 15);
    if (mComplete) {
        mLabelStatus->setText(tr("Config ok"));
        // The colour is set in both branches because load() can run again on the same item after
        // its status has changed.
        mLabelStatus->setStyleSheet(QStringLiteral("color: %1;").arg(mGreyColor.name()));
    } else {
        // The field at fault when the module names it.
        mLabelStatus->setText(problem.isEmpty() ? tr("Payment system non configured !")
                                                : tr("Payment system non configured: %1").arg(problem));
        mLabelStatus->setStyleSheet(
            QStringLiteral("color: %1;").arg(ColorUtils::colorToCss(ColorUtils::bootstrapColorText(2))));
    }
}
