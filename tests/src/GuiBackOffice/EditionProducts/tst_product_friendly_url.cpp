// The product's friendly URL on a real shop project: what the merchant types in the SEO tab
// becomes lower-case letters, digits and hyphens as it is typed, in every language, and a save
// stores every language in that form, values typed before included.
#include "../../ShopGenerators/TestShop.h"
#include "ShopDb.h"
#include "TestMain.h"

#include "Button.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "MessageBoxAnswer.h"
#include "ProjectShop.h"
#include "ToolbarFrame.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QLineEdit* slugEdit(const FrameEditOneProduct& frame)
{
    return frame.findChild<QLineEdit*>(QStringLiteral("edit_utl_rewriting"));
}

// The SEO tab, opened as the merchant does, and its URL field typed into.
void typeSlug(FrameEditOneProduct& frame, const QString& text)
{
    QTabWidget* tabs = frame.tabWidget();
    QVERIFY(merchantClickTab(tabs, tabs->count() - 1));
    QVERIFY(merchantTypeInto(slugEdit(frame), text, true));
}

// The language buttons of the editor's top bar, as the frame stack shows them when it raises it.
void switchSlugLanguage(FrameEditOneProduct& frame, long long idLang)
{
    frame.onFrameRaise();
    for (Button* button : frame.toolbar()->langButtons()) {
        if (button->property("idlang").toLongLong() == idLang) {
            QVERIFY(merchantClick(button, Qt::LeftButton));
            QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), idLang);
            return;
        }
    }
    QFAIL("no button for the language");
}

// The URL stored for the product in one language, read from the database.
QString storedSlug(long long productId, long long langId)
{
    DocumentProduct stored(db(), langId);
    if (!stored.load(productId) || !stored.loadAllLocalizedDatas())
        return QStringLiteral("<not stored>");
    return stored.localizedValue(FormProduct::F_URL_REWRITING, langId).toString();
}

} // namespace

class TestProductFriendlyUrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void typedUrlBecomesSlug_data();
    void typedUrlBecomesSlug();
    void everyLanguageSavedAsSlug();

private:
    long long addLanguage(const QString& code);

    QTemporaryDir mDir;
    long long mFrench = -1;
};

void TestProductFriendlyUrl::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY2(openTestShop(mDir.path()), qPrintable(ProjectShop::instance()->errorMessage()));
    ProjectShop* project = ProjectShop::instance();
    project->loadLangObjects();
    mFrench = project->langIds().value(0, -1);
    QVERIFY(mFrench >= 0);
}

void TestProductFriendlyUrl::cleanupTestCase()
{
    Project::instance()->closeProject();
}

void TestProductFriendlyUrl::init()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
}

void TestProductFriendlyUrl::cleanup()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    verifyNoDanglingRows();
}

long long TestProductFriendlyUrl::addLanguage(const QString& code)
{
    LangRecord lang(db());
    lang.setLangCode(code);
    if (!lang.saveAndMarkAsUpdated())
        return -1;
    ProjectShop::instance()->loadLangObjects();
    return lang.idlang();
}

void TestProductFriendlyUrl::typedUrlBecomesSlug_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("slug");
    QTest::newRow("path and query dropped") << QStringLiteral("MonProduit/../etcpasswd?x=1")
                                            << QStringLiteral("monproduitetcpasswdx1");
    QTest::newRow("accents folded, blanks dropped") << QStringLiteral("Robe d'Été Œuvre Straße Ø")
                                                    << QStringLiteral("robedeteoeuvrestrasseo");
    QTest::newRow("slug kept") << QStringLiteral("robe-ete-2024") << QStringLiteral("robe-ete-2024");
}

void TestProductFriendlyUrl::typedUrlBecomesSlug()
{
    QFETCH(QString, typed);
    QFETCH(QString, slug);

    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    QVERIFY(merchantTypeInto(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Robe")));
    typeSlug(frame, typed);
    QCOMPARE(slugEdit(frame)->text(), slug);

    MessageBoxAnswer boxes(QMessageBox::Ok);
    QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(product.id().isValid());
    QCOMPARE(storedSlug(product.sqlId(), mFrench), slug);
}

void TestProductFriendlyUrl::everyLanguageSavedAsSlug()
{
    const long long english = addLanguage(QStringLiteral("en-us"));
    const long long german = addLanguage(QStringLiteral("de"));
    QVERIFY(english > 0 && german > 0);

    // A German URL stored before, by an older version or an import: never shown in this edit.
    long long id = -1;
    {
        DocumentProduct row(db(), mFrench);
        row.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Manteau"));
        row.setIdLang(german);
        row.setValue(FormProduct::F_URL_REWRITING, QStringLiteral("Mäntel/../Winter?x=1"));
        QVERIFY(row.saveAndMarkAsUpdated());
        id = row.sqlId();
    }
    QCOMPARE(storedSlug(id, german), QStringLiteral("Mäntel/../Winter?x=1"));

    DocumentProduct product(db(), mFrench);
    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        typeSlug(frame, QStringLiteral("Manteau d'Hiver/Été"));
        QCOMPARE(slugEdit(frame)->text(), QStringLiteral("manteaudhiverete"));
        switchSlugLanguage(frame, english);
        typeSlug(frame, QStringLiteral("Winter Coat & Co."));
        QCOMPARE(slugEdit(frame)->text(), QStringLiteral("wintercoatco"));
        switchSlugLanguage(frame, mFrench);
        QCOMPARE(slugEdit(frame)->text(), QStringLiteral("manteaudhiverete"));

        MessageBoxAnswer boxes(QMessageBox::Ok);
        QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(!frame.form()->isModified());
    }
    QCOMPARE(storedSlug(id, mFrench), QStringLiteral("manteaudhiverete"));
    QCOMPARE(storedSlug(id, english), QStringLiteral("wintercoatco"));
    QCOMPARE(storedSlug(id, german), QStringLiteral("mantelwinterx1"));
}

TM_REGISTER_TEST(TestProductFriendlyUrl);
#include "tst_product_friendly_url.moc"
