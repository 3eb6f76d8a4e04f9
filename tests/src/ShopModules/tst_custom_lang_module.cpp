// The custom-language module: its PHP file (TR_KEYS by lower-cased key, quotes and backslashes
// kept, php -l clean, read back by PHP) and its rows in a real project, generated one file per
// language.
#include "TestRegistry.h"

#include "ModulePhpFile.h"
#include "ModuleTestShop.h"

#include "DocumentModuleCustomLangSerializableWrapper.h"
#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "LocalSqlDatabase.h"
#include "ModuleCustomLangSerializable.h"
#include "ModuleCustomLangSerializableSettings.h"
#include "ProjectShop.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>

// Test tables store their cells as QVariant, so addColumn and QFETCH need this type declared as a
// metatype.
Q_DECLARE_METATYPE(MessagesLocalizerFile)

namespace {

// Asked anew at each call, so it follows the project that is open at that moment. Null counts as
// "no project open" in cleanupTestCase.
const LocalSqlDatabase* customLangDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

// Items are set in list order, so of two keys that differ only in case the later one wins:
// Cart=Basket then cart=Trolley leaves Trolley.
MessagesLocalizerFile messagesOf(const QString& lang, const QList<QPair<QString, QString>>& items)
{
    MessagesLocalizerFile file;
    file.setLang(lang);
    for (const auto& item : items)
        file.setTranslation(item.first, item.second);
    return file;
}

// Goes through the settings object, as the module itself does, but passes null as first argument:
// the text has to come from the settings alone, without a database row.
QString customLangPhp(const MessagesLocalizerFile& file)
{
    ModuleCustomLangSerializableSettings settings;
    settings.setMessagesLocalizerFile(file);
    return ModuleCustomLangSerializable().computePhpFile(nullptr, &settings);
}

} // namespace

// One project is opened for the whole class and shared by its tests. The PHP checks write their
// files in the same temporary folder, under names that differ from test to test.
class TstCustomLangModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void phpFile_data();
    void phpFile();
    void hostileTextsReadBackByPhp();
    void fileNamesFromTheLanguage_data();
    void fileNamesFromTheLanguage();
    void oneFilePerLanguageRow();

private:
    // The folder holds the open project, so it has to outlive closeProject(). It is deleted with
    // the test object, after cleanupTestCase.
    std::unique_ptr<QTemporaryDir> mRoot;
};

void TstCustomLangModule::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    QVERIFY2(openModuleTestShop(mRoot->path()), qPrintable(ProjectShop::instance()->errorMessage()));
}

// Qt Test runs this even when initTestCase failed, hence the check that a database is there before
// closing.
void TstCustomLangModule::cleanupTestCase()
{
    if (customLangDb())
        ProjectShop::instance()->closeProject();
}

// The expected texts are exact to the byte: the space after "<?php", the indents of four and eight
// spaces and the final line break all count.
void TstCustomLangModule::phpFile_data()
{
    QTest::addColumn<MessagesLocalizerFile>("file");
    QTest::addColumn<QString>("expected");
    // Given as zeta, then Alpha, written as alpha, then zeta: the order is that of the lower-cased
    // keys, not of insertion.
    QTest::newRow("keys lower-cased and ordered")
        << messagesOf(QStringLiteral("fr"), {{"zeta:b", "Zêta"}, {"Alpha:A", "Alpha"}})
        << QStringLiteral("<?php \nclass Class_CustomLang_fr {\n    const TR_KEYS = [\n        'alpha:a' => 'Alpha',\n"
                          "        'zeta:b' => 'Zêta',\n    ];\n}\n");
    QTest::newRow("Cart and cart make one entry")
        << messagesOf(QStringLiteral("en"), {{"Cart", "Basket"}, {"cart", "Trolley"}})
        << QStringLiteral("<?php \nclass Class_CustomLang_en {\n    const TR_KEYS = [\n        'cart' => 'Trolley',\n    ];\n}\n");
    // Without items the brackets close on the same line, with no line break between them.
    QTest::newRow("no translated item: an empty map")
        << messagesOf(QStringLiteral("de"), {})
        << QStringLiteral("<?php \nclass Class_CustomLang_de {\n    const TR_KEYS = [];\n}\n");
    QTest::newRow("quotes and backslashes")
        << messagesOf(QStringLiteral("en"), {{"it's", "l'a \\ \"b\""}})
        << QStringLiteral("<?php \nclass Class_CustomLang_en {\n    const TR_KEYS = [\n        'it\\'s' => 'l\\'a \\\\ \"b\"',\n    ];\n}\n");
    // A PHP class name cannot hold a hyphen, so fr-fr gives Class_CustomLang_fr_fr.
    QTest::newRow("a language with a region")
        << messagesOf(QStringLiteral("fr-fr"), {{"a", "b"}})
        << QStringLiteral("<?php \nclass Class_CustomLang_fr_fr {\n    const TR_KEYS = [\n        'a' => 'b',\n    ];\n}\n");
}

void TstCustomLangModule::phpFile()
{
    QFETCH(MessagesLocalizerFile, file);
    QFETCH(QString, expected);
    const QString text = customLangPhp(file);
    QCOMPARE(text, expected);

    QString problem;
    // The class name comes from the module's own conversion here. The literal in the expected
    // text, compared above, is what pins that conversion down.
    const QString className = QStringLiteral("Class_CustomLang_") + ModuleCustomLangSerializable::classLangCode(file.lang());
    // The row's tag is part of the file name, so each row of the table gets its own PHP file.
    const QJsonObject constants = phpClassConstants(mRoot->path(), QStringLiteral("lint/%1.php").arg(QTest::currentDataTag()),
                                                    text, className, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(constants.value(QStringLiteral("names")).toArray(), QJsonArray{QStringLiteral("TR_KEYS")});
}

// Checks the meaning of the file rather than its text: PHP loads the class and hands its constants
// back as JSON, to be compared with the strings that went in.
void TstCustomLangModule::hostileTextsReadBackByPhp()
{
    // Holds what could end or alter a PHP string: a closing quote, a backslash before a quote, a
    // closing tag, variables, two backslashes before an n, a real line break and a non-ASCII
    // letter.
    const QString hostile = QStringLiteral("x'; system('id'); // \\' \"q\" ?> $var {$x} \\\\n\nsecond line é");
    const MessagesLocalizerFile file = messagesOf(QStringLiteral("en"), {{"Mail Body:Order", hostile}, {"k\\'ey", "v"}});
    QString problem;
    const QJsonObject constants = phpClassConstants(mRoot->path(), QStringLiteral("hostile.php"), customLangPhp(file),
                                                    QStringLiteral("Class_CustomLang_en"), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QJsonObject keys = constants.value(QStringLiteral("values")).toObject().value(QStringLiteral("TR_KEYS")).toObject();
    // Exactly two entries, so no text spilled over into a key of its own.
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.value(QStringLiteral("mail body:order")).toString(), hostile);
    QCOMPARE(keys.value(QStringLiteral("k\\'ey")).toString(), QStringLiteral("v"));
}

void TstCustomLangModule::fileNamesFromTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "de" << "CustomLang_de.php";
    // The file name keeps the hyphen and is lower-cased, unlike the class name, where the hyphen
    // becomes an underscore.
    QTest::newRow("region") << "pt-BR" << "CustomLang_pt-br.php";
    // Six characters of "../../" give six underscores after the one of the prefix. The percent
    // sign is replaced too, so no "%1" is left for QString::arg to fill.
    QTest::newRow("no way out of the folder") << "../../x%1" << "CustomLang_______x_1.php";
}

void TstCustomLangModule::fileNamesFromTheLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, fileName);
    ModuleCustomLangSerializableSettings settings;
    settings.setMessagesLocalizerFile(messagesOf(lang, {}));
    QCOMPARE(ModuleCustomLangSerializable().patternFilename(&settings), fileName);
}

// Follows two rows from save to generated file: each is saved, the last is read back, the project
// is generated, and PHP then prints the text of each language.
void TstCustomLangModule::oneFilePerLanguageRow()
{
    QList<qint64> ids;
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("de")}) {
        DocumentModuleCustomLangSerializableWrapper wrapper(customLangDb());
        QVERIFY(wrapper.initializeNew(customLangDb(), ModuleShopManager::TYPE_MODULE_CUSTOM_LANG,
                                      ModuleCustomLangSerializable::ID_MODULE_CUSTOM_LANG_SERIALIZABLE));
        QVERIFY(wrapper.settings());
        wrapper.settings()->setMessagesLocalizerFile(messagesOf(lang, {{"cart:title", lang + QStringLiteral(" cart")}}));
        QVERIFY(wrapper.save());
        // Kept to read the last row back and to remove both at the end.
        ids << wrapper.sqlId();
    }
    // Read back through the row.
    DocumentModuleCustomLangSerializableWrapper reread;
    // A fresh wrapper, so the values come from the database and not from the object that saved
    // them. The last id is that of "de", saved second.
    QVERIFY(reread.initialize(customLangDb(), ids.last()));
    QCOMPARE(reread.settings()->lang(), QStringLiteral("de"));
    QCOMPARE(reread.settings()->messagesLocalizerFile().translation(QStringLiteral("cart:title")), QStringLiteral("de cart"));

    const QString www = mRoot->path() + QStringLiteral("/www");
    Errorable error;
    const InstallContextForGeneratedFile context(customLangDb(), QStringLiteral("https://shop.example/"), false);
    QVERIFY2(GeneratedResourceFileManager::instance()->generate(*customLangDb()->base_modele(), context, www, &error),
             qPrintable(error.errorMessage()));
    // Sorted by name, de comes before en although it was saved after it. Comparing the whole list
    // also rules out a third file.
    QCOMPARE(QDir(www + QStringLiteral("/Modules/6")).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("CustomLang_de.php"), QStringLiteral("CustomLang_en.php")}));
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("de")}) {
        const QString path = www + QStringLiteral("/Modules/6/CustomLang_%1.php").arg(lang);
        // Tells a PHP that did not run from one that printed the wrong text. In the first case the
        // output is shown as the failure message.
        bool ran = false;
        const QByteArray out = phpEval({path}, QStringLiteral("echo Class_CustomLang_%1::TR_KEYS['cart:title'];").arg(lang), &ran);
        QVERIFY2(ran, out.constData());
        QCOMPARE(QString::fromUtf8(out), lang + QStringLiteral(" cart"));
    }
    // The project is shared by the class, so the rows made here are removed again.
    for (qint64 id : ids) {
        DocumentModuleCustomLangSerializableWrapper row;
        QVERIFY(row.initialize(customLangDb(), id));
        QVERIFY(row.remove());
    }
}

TM_REGISTER_TEST(TstCustomLangModule);
#include "tst_custom_lang_module.moc"
