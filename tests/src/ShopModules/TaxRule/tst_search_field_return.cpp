// Return in the product search field of the catalogue rule dialog and of the product picker
// searches the list and leaves the dialog open: it accepts nothing, adds nothing, and the
// products found can then be picked.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "TestMain.h"

#include "FreshShop.h"
#include "ModalWidgets.h"
#include "ShopDb.h"
#include "ShopProducts.h"

#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProductsSelection.h"
#include "DocumentProduct.h"
#include "EditPromoCatalogRuleDialog.h"
#include "FormProduct.h"
#include "MarketDatabaseModel.h"
#include "PromotionCatalog.h"
#include "ProductSelectionWidget.h"
#include "ProductsSelectorDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Searches `text` in a list's search field as the merchant does: a click in the field, the
// text typed, Return.
void searchWithReturn(NexaDBView* list, const QString& text)
{
    QVERIFY(merchantClick(list->searchLineEdit()));
    merchantType(text);
    merchantKey(Qt::Key_Return);
}

} // namespace

class TestSearchFieldReturn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { ProjectShop::instance()->closeProject(); }
    void cleanup() { verifyNoDanglingRows(); }
    void returnSearchesWithoutAccepting();

private:
    QMap<QString, long long> mProducts;
    QTemporaryDir mDir;
};

void TestSearchFieldReturn::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    mProducts = addStandardProducts({"Dress", "Shirt", "Scarf"}, 30.0);
    QCOMPARE(mProducts.size(), 3);
}

void TestSearchFieldReturn::returnSearchesWithoutAccepting()
{
    PromotionCatalog rule;
    rule.setDateStart(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    rule.setDateEnd(QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    rule.setProductIds({mProducts.value("Dress"), mProducts.value("Shirt")});
    EditPromoCatalogRuleDialog dialog(nullptr, &rule, false);
    QVERIFY(showOnScreen(&dialog));
    DBViewProductsSelection* chosen = dialog.selectionWidget()->view();
    TM_TRY_COMPARE(chosen->rowCount(), 2);

    // In the rule's own list: the dialog stays, the rule is untouched.
    searchWithReturn(chosen, QStringLiteral("Dress"));
    QVERIFY(dialog.isVisible());
    TM_TRY_COMPARE(chosen->rowCount(), 1);
    QCOMPARE(rule.productIds().size(), 2);

    // In the picker: it stays open on the products found, one of which is then picked.
    bool pickerStayed = false;
    bool missed = false;
    onNextModal<ProductsSelectorDialog>([&](ProductsSelectorDialog* picker) {
        searchWithReturn(picker->view(), QStringLiteral("Scarf"));
        pickerStayed = picker->isVisible();
        QTableView* list = picker->view()->dbView()->tableView();
        TM_TRY_COMPARE(picker->view()->rowCount(), 1);
        merchantClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(0, 0)).center());
        merchantClick(picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        if (picker->isVisible())
            picker->reject();
    }, &missed);
    QVERIFY(merchantClick(dialog.selectionWidget()->findChild<QToolButton*>(QStringLiteral("button_role_1"))));
    QVERIFY(!missed);
    QVERIFY(pickerStayed);
    QVERIFY(dialog.isVisible());
    QVERIFY(chosen->restritedIdDocs().contains(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, mProducts.value("Scarf"))));
    QCOMPARE(chosen->restritedIdDocs().size(), 3);
    dialog.reject();
}

TM_REGISTER_TEST(TestSearchFieldReturn);
#include "tst_search_field_return.moc"
