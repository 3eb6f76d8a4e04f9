// Which translations the program installs for a language: its own catalogue where one exists,
// English for a language without one, for the "C" locale and for an unknown name.
#include "LocalizedMessage.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QResource>
#include <QtTest>

class TestTranslationLoading : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void languageGetsItsCatalogueOrEnglish_data();
    void languageGetsItsCatalogueOrEnglish();
    void englishCatalogueReadInPlace();
};

void TestTranslationLoading::cleanupTestCase()
{
    LocalizedMessage::load(QStringLiteral("en"));
}

void TestTranslationLoading::languageGetsItsCatalogueOrEnglish_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("en");
    QTest::newRow("English of a country") << QStringLiteral("en_GB") << QStringLiteral("en_GB");
    QTest::newRow("no catalogue") << QStringLiteral("fr") << QStringLiteral("en");
    QTest::newRow("C locale") << QStringLiteral("C") << QStringLiteral("en");
    QTest::newRow("unknown name") << QStringLiteral("xx") << QStringLiteral("en");
}

void TestTranslationLoading::languageGetsItsCatalogueOrEnglish()
{
    QFETCH(QString, language);
    QFETCH(QString, loaded);
    LocalizedMessage::load(QStringLiteral("fr"));
    QVERIFY(LocalizedMessage::load(language) > 0);
    QCOMPARE(LocalizedMessage::loadedLanguage(), loaded);
    QCOMPARE(QCoreApplication::translate("ShopAuthentication", "title Shop Authentication"),
             QStringLiteral("Shop authentication"));
}

void TestTranslationLoading::englishCatalogueReadInPlace()
{
    // A compressed catalogue would be inflated into a copy at each start.
    const QResource catalogue(QStringLiteral(":/translations/tessaline_en.qm"));
    QVERIFY(catalogue.isValid());
    QCOMPARE(catalogue.compressionAlgorithm(), QResource::NoCompression);
}

TM_REGISTER_TEST(TestTranslationLoading);
#include "tst_translation_loading.moc"
