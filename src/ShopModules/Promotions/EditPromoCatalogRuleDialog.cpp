/*
 * Edits a catalogue rule's discount, dates and products, and hands the result back only on OK. The
 * constructor copies the caller's rule into a working copy, which the common part and the product
 * picker then fill. accept() follows a fixed order: the value and dates are checked and stored,
 * the picked products are added, then a fixed amount is compared with their prices. The caller's
 * rule is written last, so a refusal or a cancel leaves it as it was.
 */
#include "EditPromoCatalogRuleDialog.h"
#include "ui_EditPromoCatalogRuleDialog.h"

#include "DocumentProduct.h"
#include "FormProduct.h"
#include "LineEdit.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ProductPrices.h"
#include "ProductSelectionWidget.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "Project.h"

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
    // The copy has to be filled before setUpCommonPart(), which reads the type, value and dates
    // from it and keeps a pointer to it.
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
    // Called directly to show the rule's own products. The slot writes the list back to
    // mSelectionWidget, so the picker must exist by now.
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
        // Negative ids are left out: 12, -1 and 15 are stored as 12 and 15.
        if (id.sqlId() >= 0)
            products << id.sqlId();
    }
    mWorkingRule.setProductIds(products);
    // Reads the amount and the products from the working rule, so both must be stored before this
    // call.
    if (!checkAmountAgainstPrices())
        return;
    if (mCallerRule)
        *mCallerRule = mWorkingRule;
    Dialog::accept();
}

bool EditPromoCatalogRuleDialog::checkAmountAgainstPrices()
{
    // A percentage, or a rule without products, passes before any price is read.
    if (mWorkingRule.typeDiscount() != PromotionRule::TYPE_DISCOUNT_AMOUNT || mWorkingRule.productIds().isEmpty())
        return true;
    const Project* project = Project::instance();
    const LocalSqlDatabase* database = project ? project->activeLocalDB() : nullptr;
    QHash<qint64, double> lowest;
    // When the prices can't be read, the rule is accepted without the comparison.
    if (!ProductPrices::lowestStoredPrices(database, mWorkingRule.productIds(), lowest))
        return true;
    const double amount = mWorkingRule.discountAmount();
    for (const qint64 id : mWorkingRule.productIds()) {
        const auto price = lowest.constFind(id);
        // A lowest price of 8 with an amount of 10 leaves -2, so the rule is refused. A product
        // with no price found is skipped, and the first one refused ends the loop.
        if (price == lowest.constEnd() || !ProductPrices::isBelowZero(price.value() - amount))
            continue;
        DocumentProduct product(database, GlobalNexaDBEventDispatcher::currentIdLang());
        QString name = product.load(id) ? product.valueString(FormProduct::F_LOC_NAME) : QString();
        if (name.isEmpty())
            name = QString::number(id);
        mEditValue->setFocus(Qt::OtherFocusReason);
        // One arg() call fills the five places in a single pass, so a product name that itself
        // holds "%4" is shown unchanged.
        MessageBoxDravo::warning(this, QString(),
                                 tr("%1: a discount of %2 would sell \"%3\" at %4, below zero (it sells from %5). "
                                    "Choose a smaller discount, or leave that product out.")
                                     .arg(ui->groupBox->title(), ProductPrices::formatPrice(amount), name,
                                          ProductPrices::formatPrice(price.value() - amount),
                                          ProductPrices::formatPrice(price.value())),
                                 QMessageBox::Ok);
        return false;
    }
    return true;
}
