#include "EditPromoCatalogRuleDialog.h"
#include "ui_EditPromoCatalogRuleDialog.h"

#include "MarketDatabaseModel.h"
#include "ProductSelectionWidget.h"

#include <QVBoxLayout>

EditPromoCatalogRuleDialog::EditPromoCatalogRuleDialog(QWidget* parent, PromotionCatalog* rule, bool newRule)
    : EditPromoCommonDialog(parent, newRule)
    , mCallerRule(rule)
    , ui(new Ui_EditPromoCatalogRuleDialog)
{
    ui->setupUi(this);
    connectDialogBox_OkCancel(ui->buttonBox);
    setMinimumSize(450, 500);
    enableAutoSaveGeometry(QString());
    if (mCallerRule)
        mWorkingRule = *mCallerRule;
    setUpCommonPart(ui, &mWorkingRule);

    auto* layout = new QVBoxLayout(ui->widget_selection_products);
    layout->setContentsMargins(0, 0, 0, 0);
    mSelectionWidget = new ProductSelectionWidget(this);
    connect(mSelectionWidget, &ProductSelectionWidget::selectionChanged, this,
            &EditPromoCatalogRuleDialog::onSelectionChange);
    QList<DocumentID> ids;
    for (const qint64 id : mWorkingRule.productIds())
        ids << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, id);
    onSelectionChange(ids);
    layout->addWidget(mSelectionWidget);
}

EditPromoCatalogRuleDialog::~EditPromoCatalogRuleDialog()
{
    delete ui;
}

void EditPromoCatalogRuleDialog::onSelectionChange(const QList<DocumentID>& ids)
{
    // An empty choice lists no product: the picker's list is restricted even when empty.
    mSelection = ids;
    mSelectionWidget->setSelectionIds(mSelection);
}

void EditPromoCatalogRuleDialog::accept()
{
    if (!saveTypeDiscountChange())
        return;
    QList<qint64> products;
    for (const DocumentID& id : qAsConst(mSelection)) {
        if (id.sqlId() >= 0)
            products << id.sqlId();
    }
    mWorkingRule.setProductIds(products);
    if (mCallerRule)
        *mCallerRule = mWorkingRule;
    Dialog::accept();
}
