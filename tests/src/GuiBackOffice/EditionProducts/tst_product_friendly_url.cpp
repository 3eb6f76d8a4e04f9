// The product's friendly URL on a real shop project: what the merchant types in the SEO tab
// keeps letters of every script (lower-cased), digits and hyphens, blanks and underscores
// becoming single hyphens, as it is typed, in every language; a save writes only what the
// merchant typed: a URL stored before (imported, or by an older version) stays byte for byte.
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
#include "TabPrice.h"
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

// Finds the URL field by its object name anywhere under the editor. The lookup gives null if that
// name changes in the form.
QLineEdit* slugEdit(const FrameEditOneProduct& frame)
{
    return frame.findChild<QLineEdit*>(QStringLiteral("edit_utl_rewriting"));
}

// The SEO tab, opened as the merchant does, and its URL field typed into.
void typeSlug(FrameEditOneProduct& frame, const QString& text)
{
    // The SEO tab is taken as the last one, whatever its title, so a tab added after it would send
    // the typing to the wrong page.
    QTabWidget* tabs = frame.tabWidget();
    QVERIFY(merchantClickTab(tabs, tabs->count() - 1));
    QVERIFY(merchantTypeInto(slugEdit(frame), text, true));
}

// The language buttons of the editor's top bar, as the frame stack shows them when it raises it.
void switchSlugLanguage(FrameEditOneProduct& frame, long long idLang)
{
    frame.onFrameRaise();
    for (Button* button : frame.toolbar()->langButtons()) {
        // A button is matched by the language id in its dynamic property, not by its text or
        // position. The comparison after the click proves that the shared current language
        // followed it.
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
    // A fresh document is loaded on each call, so the value comes from the database and not from
    // what an editor still holds in memory.
    DocumentProduct stored(db(), langId);
    // The marker text stands for a failed load and differs from an empty URL, so a comparison
    // against an expected slug fails visibly.
    if (!stored.load(productId) || !stored.loadAllLocalizedDatas())
        return QStringLiteral("<not stored>");
    return stored.localizedValue(FormProduct::F_URL_REWRITING, langId).toString();
}

} // namespace

// One shop project serves all the tests, so languages and products added by one test remain for
// the next. Each test therefore works with the ids it created itself. The current language is
// global state, set to mFrench before and after each test and each data row.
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
    void typedLanguagesOnlyBecomeSlugs();
    void storedUrlSurvivesPriceOnlySave();

private:
    long long addLanguage(const QString& code);
    // A product stored at 19.90 with a French name and these URLs by language; its id.
    long long storedProduct(const QString& name, const QMap<long long, QString>& slugs);

    QTemporaryDir mDir;
    // Stays -1 until initTestCase has read the project's languages.
    long long mFrench = -1;
};

void TestProductFriendlyUrl::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY2(openTestShop(mDir.path()), qPrintable(ProjectShop::instance()->errorMessage()));
    ProjectShop* project = ProjectShop::instance();
    project->loadLangObjects();
    // The project's first language serves as the French one. An empty list gives -1, which the
    // next check turns into a failure before any test runs.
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
    // Runs even when a test stopped halfway, for example while English was the current language.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    verifyNoDanglingRows();
}

long long TestProductFriendlyUrl::addLanguage(const QString& code)
{
    LangRecord lang(db());
    lang.setLangCode(code);
    if (!lang.saveAndMarkAsUpdated())
        return -1;
    // The project's language list is reloaded after the row is saved, so that an editor opened
    // later can know the new language.
    ProjectShop::instance()->loadLangObjects();
    return lang.idlang();
}

long long TestProductFriendlyUrl::storedProduct(const QString& name, const QMap<long long, QString>& slugs)
{
    DocumentProduct row(db(), mFrench);
    row.setValue(FormProduct::F_LOC_NAME, name);
    row.setValue(FormProduct::F_PRICE, 19.9);
    for (auto slug = slugs.cbegin(); slug != slugs.cend(); ++slug) {
        // The document writes a localized value in its current language, so the language is set
        // before each URL. The name, set before the loop, goes to French. An empty map stores a
        // product without any URL.
        row.setIdLang(slug.key());
        row.setValue(FormProduct::F_URL_REWRITING, slug.value());
    }
    return row.saveAndMarkAsUpdated() ? row.sqlId() : -1;
}

void TestProductFriendlyUrl::typedUrlBecomesSlug_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("slug");
    // Each blank or underscore becomes a hyphen and a run gives just one: the two blanks before
    // the 2 leave "rouge-2".
    QTest::newRow("blanks and underscores as hyphens") << QStringLiteral("Mon Foulard_Rouge  2")
                                                        << QStringLiteral("mon-foulard-rouge-2");
    // Slashes, dots, the question mark and the equals sign vanish without leaving a hyphen, so the
    // parts join up.
    QTest::newRow("path and query dropped") << QStringLiteral("MonProduit/../etcpasswd?x=1")
                                            << QStringLiteral("monproduitetcpasswdx1");
    // The apostrophe is dropped, while accented, Cyrillic, Greek and Chinese letters stay and
    // capitals are lowered.
    QTest::newRow("letters of every script kept") << QStringLiteral("Robe d'Été Шарф Φουλάρι 丝巾")
                                                  << QStringLiteral("robe-dété-шарф-φουλάρι-丝巾");
    // A typed hyphen merges with its neighbours: the five characters between "Cabas" and "Toile"
    // give one hyphen.
    QTest::newRow("blank beside a hyphen") << QStringLiteral("Sac - Cabas _-_ Toile") << QStringLiteral("sac-cabas-toile");
    QTest::newRow("slug kept") << QStringLiteral("robe-ete-2024") << QStringLiteral("robe-ete-2024");
}

void TestProductFriendlyUrl::typedUrlBecomesSlug()
{
    QFETCH(QString, typed);
    QFETCH(QString, slug);

    // Declared before the frame, which works on it through a pointer, so it outlives the editor.
    // It is a new product, without a valid id until the save.
    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    QVERIFY(merchantTypeInto(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Robe")));
    typeSlug(frame, typed);
    // Checked before the save, to show that the conversion happens in the field while typing. The
    // last line of the test checks the database separately.
    QCOMPARE(slugEdit(frame)->text(), slug);

    // Must exist before the click, since a message box would open during the save. The empty list
    // of texts then shows that the save raised none.
    MessageBoxAnswer boxes(QMessageBox::Ok);
    QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(product.id().isValid());
    QCOMPARE(storedSlug(product.sqlId(), mFrench), slug);
}

void TestProductFriendlyUrl::typedLanguagesOnlyBecomeSlugs()
{
    const long long english = addLanguage(QStringLiteral("en-us"));
    const long long german = addLanguage(QStringLiteral("de"));
    QVERIFY(english > 0 && german > 0);

    // A German URL stored before, by an older version or an import: never shown in this edit.
    const long long id = storedProduct(QStringLiteral("Manteau"), {{german, QStringLiteral("Mäntel/../Winter?x=1")}});
    QVERIFY(id > 0);

    DocumentProduct product(db(), mFrench);
    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        typeSlug(frame, QStringLiteral("Manteau d'Hiver/Été"));
        QCOMPARE(slugEdit(frame)->text(), QStringLiteral("manteau-dhiverété"));
        switchSlugLanguage(frame, english);
        typeSlug(frame, QStringLiteral("Winter Coat & Co."));
        // The ampersand and the final dot are dropped, and the blanks on both sides of the
        // ampersand merge into one hyphen.
        QCOMPARE(slugEdit(frame)->text(), QStringLiteral("winter-coat-co"));
        switchSlugLanguage(frame, mFrench);
        // Going back to French before any save shows that the editor keeps the unsaved text of
        // each language.
        QCOMPARE(slugEdit(frame)->text(), QStringLiteral("manteau-dhiverété"));

        MessageBoxAnswer boxes(QMessageBox::Ok);
        QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(!frame.form()->isModified());
    }
    QCOMPARE(storedSlug(id, mFrench), QStringLiteral("manteau-dhiverété"));
    QCOMPARE(storedSlug(id, english), QStringLiteral("winter-coat-co"));
    // A conversion at save time would have turned this into "mäntelwinterx1".
    QCOMPARE(storedSlug(id, german), QStringLiteral("Mäntel/../Winter?x=1"));
}

void TestProductFriendlyUrl::storedUrlSurvivesPriceOnlySave()
{
    const long long russian = addLanguage(QStringLiteral("ru"));
    QVERIFY(russian > 0);
    // Both URLs hold capitals and underscores, so any conversion would show: this one would become
    // "sac-cabas-toile-été-сумка". The first is displayed in the editor, the second never is.
    const QString shown = QStringLiteral("Sac_Cabas-Toile-été Сумка");
    const QString other = QStringLiteral("Сумка_Холщовая-ÉTÉ");
    const long long id = storedProduct(QStringLiteral("Sac cabas"), {{mFrench, shown}, {russian, other}});
    QVERIFY(id > 0);

    DocumentProduct product(db(), mFrench);
    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        // The merchant looks at the URL, then changes the price only.
        QTabWidget* tabs = frame.tabWidget();
        QVERIFY(merchantClickTab(tabs, tabs->count() - 1));
        // Filling the field from the database leaves the text as stored, unlike typing.
        QCOMPARE(slugEdit(frame)->text(), shown);
        auto* prices = frame.findChild<TabPrice*>();
        QVERIFY(merchantClickTab(tabs, tabs->indexOf(prices)));
        QVERIFY(merchantTypeInto(prices->findChild<QLineEdit*>(QStringLiteral("edit_amount_ht")), QStringLiteral("24.5"),
                                 true));
        MessageBoxAnswer boxes(QMessageBox::Ok);
        QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(!frame.form()->isModified());
    }
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(id));
    // The price moved from 19.9 to 24.5, which proves that the save did write the product. Without
    // this, the URL checks below would also pass after a save that did nothing.
    QCOMPARE(stored.value(FormProduct::F_PRICE).toDouble(), 24.5);
    QCOMPARE(storedSlug(id, mFrench).toUtf8(), shown.toUtf8());
    QCOMPARE(storedSlug(id, russian).toUtf8(), other.toUtf8());
}

TM_REGISTER_TEST(TestProductFriendlyUrl);
#include "tst_product_friendly_url.moc"
