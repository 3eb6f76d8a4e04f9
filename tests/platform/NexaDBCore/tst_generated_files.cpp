// Generated server files: the PHP frame of constant classes, merchant texts read back by PHP
// byte for byte, and a generation written into a folder as a whole (manifest, hashes, a
// failure half-way leaving the previous generation as it was).
#include "TestRegistry.h"

#include "BaseConstantPhpClass.h"
#include "Errorable.h"
#include "FileSnapshot.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "NetSqlDatabase.h"
#include "PackagingManager.h"
#include "PhpCli.h"
#include "TestFiles.h"
#include "Project.h"
#include "TypeUtils.h"
#include "VersionNexaDBCentralizer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A class of constants in the application folder; the class-body form, or the map form when
// built from a map.
class ConstantFile : public BaseConstantPhpClass
{
public:
    ConstantFile(const QString& folder, const QString& name, const Constants& constants)
        : mFolder(folder), mName(name), mConstants(constants)
    {
    }
    ConstantFile(const QString& folder, const QString& name, const QMap<QString, QVariant>& map)
        : mFolder(folder), mName(name), mMap(map), mMapForm(true)
    {
    }
    // The folder is joined as is, so it must be empty or end with a slash.
    // "Front/market_constants/" with "Taxes" gives app/Front/market_constants/Taxes.php.
    QString filepath() const override { return baseResFolderPattern() + mFolder + mName + ".php"; }
    QString classPhpName() const override { return mName; }
    QByteArray toFileData() const override
    {
        // The last argument shows in the output as the number of blank lines before the class: two
        // for the map form, three for the class-body form. constantClassFrame compares these bytes
        // exactly.
        return mMapForm ? mapClassFileData(mName, mMap, 2) : classBodyFileData(mName, mConstants, 3);
    }

private:
    QString mFolder;
    QString mName;
    Constants mConstants;
    QMap<QString, QVariant> mMap;
    // Set by the map constructor alone. The form can't be deduced from the content, since an empty
    // map is still the map form.
    bool mMapForm = false;
};

// A file whose path and bytes are given directly, with no PHP frame. It lets a test hand the
// manager paths that a constant class would not produce, or a file that fails while being built.
class RawFile : public GeneratedResourceFile
{
public:
    RawFile(const QString& path, const QByteArray& data, bool fails = false)
        : mPath(path), mData(data), mFails(fails)
    {
    }
    QString filepath() const override { return mPath; }
    QByteArray toFileData() const override
    {
        // The failure is reported through setBuildError, not through the returned bytes: mData is
        // returned in both cases.
        if (mFails)
            setBuildError("no data");
        return mData;
    }

private:
    QString mPath;
    QByteArray mData;
    bool mFails;
};

// A model with no table of its own, for a project opened in the core.
class PlainProject : public Project
{
public:
    NetSqlDatabase* newInstanceOfDatabaseModele() override { return new NetSqlDatabase; }
};

namespace shop {
// Nested in a named namespace inside the unnamed one, so that typeName can check that both levels
// appear in the readable name.
struct Derived : RawFile
{
    Derived() : RawFile("x", "") {}
};
} // namespace shop

// The statement echoes the constant with nothing added, not even a line feed, so PHP's output can
// be compared byte for byte with the text.
QString phpStringOf(const QString& fileClass, const QString& constant)
{
    return QStringLiteral("echo %1::%2;").arg(fileClass, constant);
}

// A manifest that is missing or isn't valid JSON gives an empty object, so the failure appears in
// the caller's comparisons.
QJsonObject readManifest(const QString& folder)
{
    QFile file(folder + "/" + GeneratedResourceFileManager::MANIFEST_FILE_NAME);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The map sorts by path, so keys() comes out in alphabetical order whatever the order of the
// manifest's entries.
QMap<QString, QString> manifestHashes(const QString& folder)
{
    QMap<QString, QString> hashes;
    for (const QJsonValue& file : readManifest(folder).value("files").toArray())
        hashes.insert(file.toObject().value("path").toString(), file.toObject().value("sha256").toString());
    return hashes;
}

// Registers the files of `texts` (one class per entry) and two packs.
void declareGeneration(const QMap<QString, QString>& texts)
{
    GeneratedResourceFileManager* manager = GeneratedResourceFileManager::instance();
    // The manager is a single shared instance. Starting from an empty list lets a test declare the
    // same paths again, which would otherwise be refused as duplicates.
    manager->init();
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        manager->add(new ConstantFile("Front/", it.key(), BaseConstantPhpClass::Constants{{"TEXT", it.value()}}));
    PackagingManager packs;
    VersionNexaDBCentralizer::initializePackVersionInfos(packs);
    // This number must come back as db_struct_version_application in the manifest.
    VersionNexaDBCentralizer::setDBStructVersion_application(7);
    // The folder marker is expected to be resolved in the manifest, where the first entry of this
    // pack reads "nexadb/". The pack order counts as well: writeAllAndManifest reads nexadb at
    // index 0 and frontend at index 1.
    packs.addDeclaration(PackDeclaration("nexadb", 3) << "{nexadb_folder}/" << "api.php");
    packs.addDeclaration(PackDeclaration("frontend", 9) << BaseFilePhp::RES_APP_FOLDER + "/");
    VersionNexaDBCentralizer::finalizePackVersionInfos(nullptr, nullptr, packs);
}

} // namespace

class TestGeneratedFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, and after each data row, even when a check
    // failed. Files declared by one test therefore don't reach the next through the shared
    // manager.
    void cleanup() { GeneratedResourceFileManager::instance()->init(); }

    void typeName()
    {
        const shop::Derived derived;
        // The name is asked through a base reference, so the answer must come from the object's
        // dynamic type, not from the declared one.
        const GeneratedResourceFile& base = derived;
        QCOMPARE(TypeUtils::nameOf(base), QString("(anonymous namespace)::shop::Derived"));
        QCOMPARE(TypeUtils::name(typeid(Project).name()), QString("Project"));
        // A string that can't be demangled must come back unchanged.
        QCOMPARE(TypeUtils::name("not-a-mangled-name"), QString("not-a-mangled-name"));
    }

    // The header, the namespace taken from the folders, the line feeds of each form.
    void constantClassFrame()
    {
        const ConstantFile body("Front/market_constants/", "Taxes", BaseConstantPhpClass::Constants{{"A", 1}, {"B", true}});
        QCOMPARE(body.filepath(), QString("app/Front/market_constants/Taxes.php"));
        // The namespace follows the folders of the path: the leading app becomes App, and the
        // other names keep their case.
        QCOMPARE(body.phpNamespace(), QString("App\\Front\\market_constants"));
        QByteArray data;
        QString error;
        QVERIFY(body.fileData(&data, &error));
        QVERIFY(data.startsWith("<?php\n#Generated file\nnamespace App\\Front\\market_constants;\n"));
        QVERIFY(data.endsWith("}\n\n\n\nclass Taxes\n{\n    const A = 1;\n    const B = true;\n}\n"));

        // Z is given before M, but the map sorts its keys, so the expected class lists M first. An
        // empty folder leaves App alone as the namespace.
        const ConstantFile map("", "ShopModules", QMap<QString, QVariant>{{"Z", 2}, {"M", "x"}});
        QVERIFY(map.fileData(&data, &error));
        QCOMPARE(map.phpNamespace(), QString("App"));
        QVERIFY(data.endsWith("}\n\n\nclass ShopModules\n{\n    const M = 'x';\n    const Z = 2;\n}\n"));

        // A name PHP would refuse fails the file instead of writing broken PHP.
        const ConstantFile badName("", "Bad", BaseConstantPhpClass::Constants{{"not a name", 1}});
        QVERIFY(!badName.fileData(&data, &error));
        QVERIFY(!error.isEmpty());
        // The class name is checked like the constant names: "class" is a reserved word in PHP, so
        // the file must fail even without any constant.
        const ConstantFile badClass("", "class", BaseConstantPhpClass::Constants{});
        QVERIFY(!badClass.fileData(&data, &error));
    }

    void merchantTextReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QString("l'atelier \"du\" coin ''");
        QTest::newRow("backslashes") << QString("C:\\shop\\ and a final \\");
        // A final backslash left unescaped would escape the closing quote of a PHP string. The
        // quote rows around this one test the same boundary from the other side.
        QTest::newRow("backslash before quote") << QString("\\' \\\\'");
        // Outside a string, the closing tag would end PHP mode and the rest would be sent out as
        // plain text.
        QTest::newRow("closing tag") << QString("?> <?php echo 'pwned'; ?>");
        // In a double-quoted PHP string these would be replaced by variable values, so the text
        // must be written in a form that does no interpolation.
        QTest::newRow("variables") << QString("$x {$y} ${z} \\$w");
        QTest::newRow("new lines") << QString("line 1\nline 2\r\nline 3\n");
        QTest::newRow("non-ASCII") << QString::fromUtf8("Crème brûlée — 日本の店 😀");
        // The explicit length keeps the conversion from stopping at the first NUL. Seven bytes
        // cover the six characters and the literal's own terminator, so this text also ends with a
        // NUL.
        QTest::newRow("NUL and controls") << QString::fromUtf8("a\0b\tc\x1b", 7);
        QTest::newRow("empty") << QString("");
    }

    // Merchant text in a constant, a list and a map key reaches PHP unchanged, byte for byte.
    void merchantTextReadBack()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        GeneratedResourceFileManager* manager = GeneratedResourceFileManager::instance();
        manager->init();
        // One file carries the text as a plain constant, a list element, and a map key and value;
        // the second file covers the map form. Each place has to be escaped in its own right.
        manager->add(new ConstantFile("Front/", "Texts", BaseConstantPhpClass::Constants{
            {"NAME", text}, {"LIST", QVariantList{text, 1}}, {"MAP", QVariantMap{{text, text}}}}));
        manager->add(new ConstantFile("Front/", "TextMap", QMap<QString, QVariant>{{"NAME", text}}));
        Errorable error;
        QVERIFY2(manager->writeAll(dir.path() + "/www", &error), qPrintable(error.errorMessage()));
        TM_CHECK_PHP_LINT(dir.path() + "/www", 2);

        const QStringList includes{dir.path() + "/www/app/Front/Texts.php", dir.path() + "/www/app/Front/TextMap.php"};
        const QByteArray expected = text.toUtf8();
        bool ok = false;
        // The ok flag is checked apart from the output, since a run of PHP that failed could also
        // print nothing, just as the empty row expects.
        QCOMPARE(phpEval(includes, phpStringOf("\\App\\Front\\Texts", "NAME"), &ok), expected);
        QVERIFY(ok);
        QCOMPARE(phpEval(includes, phpStringOf("\\App\\Front\\TextMap", "NAME")), expected);
        QCOMPARE(phpEval(includes, "echo \\App\\Front\\Texts::LIST[0];"), expected);
        // The strict comparison needs the key to stay a string. PHP turns a key such as '12' into
        // an integer, so a purely numeric text added to the rows would print 'differ'.
        QCOMPARE(phpEval(includes, "foreach (\\App\\Front\\Texts::MAP as $k => $v) echo $k === $v ? 'same' : 'differ';"),
                 QByteArray("same"));
    }

    // A generation lands whole with its manifest; a second one after a change changes only the
    // hash of the file that changed.
    void writeAllAndManifest()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + "/www";
        declareGeneration({{"Alpha", "one"}, {"Beta", "two"}, {"Gamma", "three"}});
        Errorable error;
        QVERIFY2(GeneratedResourceFileManager::instance()->writeAll(target, &error), qPrintable(error.errorMessage()));

        const QJsonObject manifest = readManifest(target);
        QCOMPARE(manifest.value("format").toInt(), 1);
        QCOMPARE(manifest.value("db_struct_version_application").toInt(), 7);
        const QJsonArray packs = manifest.value("packs").toArray();
        QCOMPARE(packs.size(), 2);
        QCOMPARE(packs.at(0).toObject().value("name").toString(), QString("nexadb"));
        QCOMPARE(packs.at(0).toObject().value("version").toInt(), 3);
        QCOMPARE(packs.at(0).toObject().value("entries").toArray().at(0).toString(), QString("nexadb/"));
        QCOMPARE(packs.at(1).toObject().value("entries").toArray().at(0).toString(), QString("app/"));
        const QMap<QString, QString> first = manifestHashes(target);
        QCOMPARE(first.keys(), QStringList({"app/Front/Alpha.php", "app/Front/Beta.php", "app/Front/Gamma.php"}));
        // The hashes are computed again from the files on disk, so the manifest must describe what
        // was really written.
        for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
            QFile file(target + "/" + it.key());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()),
                     it.value());
        }
        TM_CHECK_PHP_LINT(target, 3);

        // The same declaration gives the same bytes; one changed text changes one hash.
        declareGeneration({{"Alpha", "one"}, {"Beta", "two"}, {"Gamma", "three"}});
        // The whole manifest is compared, not only its hashes, so it may hold nothing that varies
        // between two runs, such as a time of writing.
        const QByteArray manifestBefore = readFile(target + "/manifest.json");
        QVERIFY(GeneratedResourceFileManager::instance()->writeAll(target, &error));
        QCOMPARE(readFile(target + "/manifest.json"), manifestBefore);
        declareGeneration({{"Alpha", "one"}, {"Beta", "two, changed"}, {"Gamma", "three"}});
        QVERIFY(GeneratedResourceFileManager::instance()->writeAll(target, &error));
        const QMap<QString, QString> second = manifestHashes(target);
        // The list of paths must stay the same; only the hash of Beta may move.
        QCOMPARE(second.keys(), first.keys());
        QCOMPARE(second.value("app/Front/Alpha.php"), first.value("app/Front/Alpha.php"));
        QCOMPARE(second.value("app/Front/Gamma.php"), first.value("app/Front/Gamma.php"));
        QVERIFY(second.value("app/Front/Beta.php") != first.value("app/Front/Beta.php"));
        // Nothing left beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"www"});
    }

    void failedGenerationKeepsPrevious_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("buildFails");
        // The only row where the file itself fails to build. The others have valid bytes and must
        // be refused because of their path.
        QTest::newRow("file that can't be built") << QString("app/late.php") << true;
        // Alpha.php is already a file of the same generation, so it can't also serve as the folder
        // of inner.php.
        QTest::newRow("file under a file") << QString("app/Front/Alpha.php/inner.php") << false;
        QTest::newRow("path out of the folder") << QString("../outside.php") << false;
        QTest::newRow("absolute path") << QString("/tmp/outside.php") << false;
        // The constant class Alpha is declared first with this very path, so the raw file is the
        // duplicate.
        QTest::newRow("same path twice") << QString("app/Front/Alpha.php") << false;
        // The manager writes its own manifest under this name, so a declared file may not take it.
        QTest::newRow("the manifest's name") << QString("manifest.json") << false;
    }

    // A generation failing half-way (after other files were written) leaves the previous one
    // byte for byte and nothing beside it.
    void failedGenerationKeepsPrevious()
    {
        QFETCH(QString, path);
        QFETCH(bool, buildFails);
        QTemporaryDir dir;
        const QString target = dir.path() + "/www";
        declareGeneration({{"Alpha", "one"}, {"Beta", "two"}});
        Errorable error;
        QVERIFY(GeneratedResourceFileManager::instance()->writeAll(target, &error));
        // The snapshot covers the parent folder, not just www, so a temporary folder left beside
        // the target would show up as a difference.
        const QStringList before = fileSnapshot(dir.path());

        declareGeneration({{"Alpha", "new one"}, {"Beta", "new two"}});
        // The faulty file is declared between valid ones: Alpha and Beta come before it with
        // changed texts, after.php follows. If any of them reached the target, the comparison with
        // the snapshot would fail.
        GeneratedResourceFileManager::instance()->add(new RawFile(path, "data", buildFails));
        GeneratedResourceFileManager::instance()->add(new RawFile("app/after.php", "<?php\n"));
        QVERIFY(!GeneratedResourceFileManager::instance()->writeAll(target, &error));
        QVERIFY(error.hasError());
        QCOMPARE(fileSnapshot(dir.path()), before);
        // Taken from www, ../outside.php would land exactly here.
        QVERIFY(!QFileInfo::exists(dir.path() + "/outside.php"));
    }

    // A crash between the two renames left the previous generation aside and no target: the
    // next generation puts it back first, so a failure still leaves it in place; unfinished
    // new folders are cleared.
    void interruptedSwapRecovered()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + "/www";
        declareGeneration({{"Alpha", "one"}});
        Errorable error;
        QVERIFY(GeneratedResourceFileManager::instance()->writeAll(target, &error));
        // This snapshot is taken of the target alone, because the folders beside it are about to
        // be changed by hand.
        const QStringList previous = fileSnapshot(target);
        // The names made here must follow the pattern the manager looks for beside its target: a
        // dot, the target's name, then .old- or .new- and a suffix. With other names there would
        // be nothing to recover and the test would fail.
        QVERIFY(QDir().rename(target, dir.path() + "/.www.old-Ab12Cd"));
        QVERIFY(QDir().mkpath(dir.path() + "/.www.new-Zz99Yy/app"));

        declareGeneration({{"Alpha", "two"}});
        // This generation is made to fail on purpose. A successful one would replace the target
        // and hide whether the old folder had been put back.
        GeneratedResourceFileManager::instance()->add(new RawFile("late.php", "", true));
        QVERIFY(!GeneratedResourceFileManager::instance()->writeAll(target, &error));
        // Both hidden folders must be gone: the old one renamed back to www, the new one deleted.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"www"});
        QCOMPARE(fileSnapshot(target), previous);
    }

    void refusedTargets()
    {
        QTemporaryDir dir;
        declareGeneration({{"Alpha", "one"}});
        Errorable error;
        // A null path names no folder, so it must be refused before anything is written.
        QVERIFY(!GeneratedResourceFileManager::instance()->writeAll(QString(), &error));
        writeFile(dir.path() + "/plain", "a file");
        // The target exists but is a plain file. It must be refused and, as the next check shows,
        // keep its content.
        QVERIFY(!GeneratedResourceFileManager::instance()->writeAll(dir.path() + "/plain", &error));
        QCOMPARE(readFile(dir.path() + "/plain"), QByteArray("a file"));
    }

    // The developer mode belongs to the project (its descriptor), off by default, and reaches
    // the generation through the context; an invalid context declares nothing.
    void developerModeOfTheProject()
    {
        QTemporaryDir dir;
        PlainProject project;
        QVERIFY2(project.openProject(dir.path(), true, nullptr), qPrintable(project.errorMessage()));
        QVERIFY(!project.isDeveloperMode());
        QVERIFY(!InstallContextForGeneratedFile::fromProject(&project).developerMode());
        Errorable error;
        QVERIFY(project.setDeveloperMode(true, &error));
        QVERIFY(project.closeProject());
        // Once the project is closed, no valid context can be made from it, even though the object
        // still exists.
        QVERIFY(!InstallContextForGeneratedFile::fromProject(&project).isValid());
        // Reopening reads the descriptor again, so the mode found below was stored by
        // setDeveloperMode and not merely kept in memory.
        QVERIFY(project.openProject(dir.path(), false, nullptr));
        const InstallContextForGeneratedFile context = InstallContextForGeneratedFile::fromProject(&project);
        QVERIFY(context.isValid());
        QVERIFY(context.developerMode());

        // This call carries the mode from the context to BaseFilePhp, whose static developerMode()
        // is checked next.
        QVERIFY(project.base_modele()->initializeVersionInfos(&context));
        QVERIFY(BaseFilePhp::developerMode());
        const InstallContextForGeneratedFile invalid;
        QVERIFY(!project.base_modele()->initializeVersionInfos(&invalid));
        QVERIFY(!GeneratedResourceFileManager::instance()->generate(*project.base_modele(), invalid,
                                                                    dir.path() + "/www", &error));
        // The refusal must come before any writing: not even the target folder may have been
        // created.
        QVERIFY(!QFileInfo::exists(dir.path() + "/www"));
        QVERIFY(project.closeProject());
    }
};

TM_REGISTER_TEST(TestGeneratedFiles);
#include "tst_generated_files.moc"
