/*
 * Sets up the listing for delivery modules and draws one tile per row. The listing creates a
 * WidgetDeliveryItem through newInstanceOfMainItem(), and the item's load() turns its document
 * into an icon and a rich text. The module is looked up afresh at each load, and a row whose
 * module can't be initialised still gets a text.
 */
#include "WidgetListingDelivery.h"

#include "DocumentModuleProcessor.h"
#include "DrawUtils.h"
#include "ModuleShop.h"
#include "SystemTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

WidgetListingDelivery::WidgetListingDelivery(QWidget* parent)
    : WidgetListingEditModule(parent, ModuleShopManager::TYPE_MODULE_DELIVERY)
{
    view()->setDisplayMode(1);
    view()->setItemSizeHint(QSize(300, 130));
    if (QPushButton* central = view()->newItemCentralButton())
        central->setText(tr("Add a new delivery system"));
    setTitleNewComponentDialog(tr("Add a new delivery system"));
    setMessageNoAvailableModule(tr("No other delivery system available !"));
    setMinimumSizeDialogAddNewModule(QSize(700, 500));
}

MainIconItem* WidgetListingDelivery::newInstanceOfMainItem(MainItemDocView* view)
{
    return new WidgetDeliveryItem(view);
}

WidgetDeliveryItem::WidgetDeliveryItem(MainItemDocView* view)
    : MainIconItem(view)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    auto* iconColumn = new QVBoxLayout();
    mIcon = new QLabel(this);
    // Mouse events pass through the label to the tile beneath it.
    mIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconColumn->addWidget(mIcon, 0, Qt::AlignVCenter);
    iconColumn->addStretch();
    layout->addLayout(iconColumn);
    mText = new QLabel(this);
    mText->setWordWrap(true);
    mText->setTextFormat(Qt::RichText);
    mText->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    mText->setAttribute(Qt::WA_TransparentForMouseEvents);
    DrawUtils::setWidgetColorText(mText, QColor(QStringLiteral("#666666")));
    layout->addWidget(mText, 1);
}

void WidgetDeliveryItem::load()
{
    Document* record = document();
    DocumentModuleProcessor processor;
    const QString key = record->valueString(TableGeneratedCode::F_KEYFILE);
    const ModuleShop* module = nullptr;
    // The module is used only when both steps succeed, first by key and then from the row;
    // otherwise it stays null and the fallbacks below apply.
    if (processor.initializeModule(key) && processor.initializeModuleFromDoc(record))
        module = processor.module();
    // The ratio is kept within a 70 by 70 box: a 140 by 70 icon becomes 70 by 35.
    if (module && !module->iconFilePath().isEmpty())
        mIcon->setPixmap(
            QPixmap(module->iconFilePath()).scaled(70, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QString name = record->valueString(TableGeneratedCodeLocalized::F_LOC_NAME);
    // The row's own name comes first, then the module's label, then the raw key, which still
    // identifies a row without a module.
    if (name.isEmpty())
        name = module ? module->label(ModuleShop::LABEL_NAME) : key;
    QString description = module ? module->label(ModuleShop::LABEL_DESCRIPTION) : QString();
    QString html = QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b><br>")
        + description.toHtmlEscaped();
    // Must follow the escaping, or the inserted tags would be shown as text. A description "A\nB"
    // ends as "A<br>B".
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    mText->setText(html);
}

QString WidgetDeliveryItem::text() const
{
    return mText->text();
}
