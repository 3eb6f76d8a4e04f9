#include "WidgetListingTaxRules.h"

#include "DocumentModuleProcessor.h"
#include "DrawUtils.h"
#include "ModuleShop.h"
#include "SystemTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

WidgetTaxRuleItem::WidgetTaxRuleItem(MainItemDocView* view)
    : MainIconItem(view)
    , mColorText(QStringLiteral("#666666"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(20);
    auto* iconColumn = new QVBoxLayout;
    mLabelIcon = new QLabel(this);
    iconColumn->addWidget(mLabelIcon, 0, Qt::AlignTop);
    iconColumn->addStretch();
    upper->addLayout(iconColumn);
    mLabelText = new QLabel(this);
    mLabelText->setObjectName(QStringLiteral("label_tax_rule_name"));
    mLabelText->setWordWrap(true);
    mLabelText->setAlignment(Qt::AlignTop | Qt::AlignVCenter);
    upper->addWidget(mLabelText, 1);
    layout->addLayout(upper);

    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    mLabelBottomLeft = new QLabel(this);
    mLabelBottomRight = new QLabel(this);
    lower->addWidget(mLabelBottomLeft);
    lower->addWidget(mLabelBottomRight);
    lower->addStretch();
    layout->addLayout(lower);

    // Clicks go through the labels to the tile.
    for (QLabel* label : { mLabelIcon, mLabelText, mLabelBottomLeft, mLabelBottomRight })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    DrawUtils::setWidgetColorText(mLabelText, mColorText);
    DrawUtils::setWidgetColorText(mLabelBottomRight, mColorText);
}

WidgetTaxRuleItem::~WidgetTaxRuleItem() = default;

void WidgetTaxRuleItem::load()
{
    const Document* record = document();
    const QString moduleId = record->valueString(TableGeneratedCode::F_KEYFILE);
    mSettings = ClassicTaxRuleSettings();
    mSettings.fromString(record->valueString(TableGeneratedCode::FIELD_SOURCE_CODE));

    DocumentModuleProcessor processor;
    mLabelIcon->clear();
    if (processor.initializeModule(moduleId) && processor.initializeModuleFromDoc(document()) && processor.module()) {
        const QPixmap icon(processor.module()->iconFilePath());
        if (!icon.isNull())
            mLabelIcon->setPixmap(icon.scaled(70, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QString text = QStringLiteral("<b>") + mSettings.ruleName().toHtmlEscaped() + QStringLiteral("</b>");
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    mLabelText->setText(text);
}

WidgetListingTaxRules::WidgetListingTaxRules(QWidget* parent)
    : WidgetListingEditModule(parent, ModuleShopManager::TYPE_MODULE_TAX_RULE)
{
    view()->setDisplayMode(1);
    view()->setItemSizeHint(QSize(300, 110));
    if (QPushButton* add = view()->newItemCentralButton())
        add->setText(tr("Add a new tax rule"));
    setTitleNewComponentDialog(tr("Add a new tax rule"));
    setMinimumSizeDialogAddNewModule(QSize(700, 500));
    // The tiles are made by this class: the rules are read once it is built.
    refreshList();
}

MainIconItem* WidgetListingTaxRules::newInstanceOfMainItem(MainItemDocView* view)
{
    return new WidgetTaxRuleItem(view);
}
