// Prices follow the decimals of the shop's currency once the merchant changes it on the
// currency page: after EUR -> JPY the products list and the price editor show whole yen, a
// price typed with decimals is refused with the field and the currency named, and what is
// stored keeps its precision until the merchant types a new price.
#include "02_TabCombination/AttributeShop.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ProductsListCell.h"
#include "TestMain.h"

#include "CurrencyChooserDialog.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameGlobalParameters.h"
#include "LineEdit.h"
#include "TabPrice.h"
#include "WidgetGestionDevises.h"
#include "WidgetGlobalParameters.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

using namespace AttributeShop;

double storedPrice(qint64 id)
{
    DocumentProduct product(db(), lang());
    return product.load(id) ? product.value(FormProduct::F_PRICE).toDouble() : -1.0;
}

// On the currency page: the currency of `code` (one without decimals) picked through the
// chooser's filter, and the question that follows, which says so, answered Yes.
void changeCurrency(const QString& filter, const QString& code)
{
    FrameGlobalParameters frame;
    QVERIFY(showOnScreen(&frame));
    bool missed = false;
    onNextModal<CurrencyChooserDialog>(
        [&](CurrencyChooserDialog* chooser) {
            merchantTypeInto(chooser->filterEdit(), filter);
            QListWidget* list = chooser->list();
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                if (!item->isHidden() && item->data(Qt::UserRole).toString() == code)
                    merchantClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(item).center());
            }
            merchantClick(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &missed);
    MessageBoxAnswer answers(QMessageBox::Yes);
    QVERIFY(merchantClick(frame.page()->currencies()->changeButton()));
    QVERIFY(!missed);
    QCOMPARE(answers.count, 1);
    QVERIFY2(answers.texts.first().contains(code + QStringLiteral(" has no decimals")), qPrintable(answers.texts.first()));
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).currency(), code);
    frame.done(QDialog::Accepted);
}

// The product editor open on the stored product `id`, on screen; no frame when it can't load.
struct ProductEditor
{
    explicit ProductEditor(qint64 id) : product(db(), lang())
    {
        if (!product.load(id))
            return;
        frame.reset(new FrameEditOneProduct(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product));
        if (!showOnScreen(frame.get()))
            frame.reset();
    }
    LineEdit* field(const char* name) const { return frame->findChild<TabPrice*>()->findChild<LineEdit*>(QLatin1String(name)); }

    DocumentProduct product;
    std::unique_ptr<FrameEditOneProduct> frame;
};

} // namespace

class TestCurrencyDecimals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void pricesInWholeYen();

private:
    QTemporaryDir mDir;
};

void TestCurrencyDecimals::initTestCase()
{
    QVERIFY(open(mDir));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestCurrencyDecimals::cleanupTestCase()
{
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    ProjectShop::instance()->closeProject();
}

void TestCurrencyDecimals::cleanup()
{
    verifyNoDanglingRows();
}

void TestCurrencyDecimals::pricesInWholeYen()
{
    DocumentProduct scarf(db(), lang());
    scarf.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    scarf.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Scarf"));
    scarf.setValue(FormProduct::F_PRICE, 19.9);
    QVERIFY(scarf.saveAndMarkAsUpdated());
    const qint64 id = scarf.sqlId();
    QCOMPARE(productsListCell(id, 3), QStringLiteral("19.90 EUR"));

    changeCurrency(QStringLiteral("yen"), QStringLiteral("JPY"));
    QCOMPARE(productsListCell(id, 3), QStringLiteral("20 JPY"));
    QCOMPARE(storedPrice(id), 19.9);

    // Shown in whole yen; a save of another field leaves the stored 19.9 as it is.
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        QCOMPARE(editor.field("edit_amount_ht")->text(), QStringLiteral("20"));
        QCOMPARE(editor.field("edit_amount_ttc")->text(), QStringLiteral("20"));
        QVERIFY(merchantTypeInto(editor.frame->findChild<QLineEdit*>(QStringLiteral("edit_product_name")),
                                 QStringLiteral(" wool")));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(editor.frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(storedPrice(id), 19.9);
    }
    // A price typed with decimals is refused, every character kept; a whole one is stored.
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        LineEdit* excluding = editor.field("edit_amount_ht");
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        QVERIFY(merchantTypeInto(excluding, QStringLiteral("19.5"), true));
        QCOMPARE(excluding->text(), QStringLiteral("19.5"));
        {
            MessageBoxAnswer answers(QMessageBox::Ok);
            QVERIFY(merchantClick(frame->buttonSave()));
            QCOMPARE(answers.count, 1);
            QVERIFY2(answers.texts.first().startsWith(FormProduct::labelAmountHT() + QLatin1Char(':'))
                         && answers.texts.first().contains(QStringLiteral("JPY")),
                     qPrintable(answers.texts.first()));
        }
        QVERIFY(frame->isVisible());
        QCOMPARE(storedPrice(id), 19.9);

        QVERIFY(merchantTypeInto(excluding, QStringLiteral("25"), true));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(storedPrice(id), 25.0);
    }
    QCOMPARE(productsListCell(id, 3), QStringLiteral("25 JPY"));
}

TM_REGISTER_TEST(TestCurrencyDecimals);
#include "tst_currency_decimals.moc"
