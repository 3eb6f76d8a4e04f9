// A demo shop generated again after a change: the manifest's hashes tell the installer which
// files to send, so they change for the files that depend on the change and no others.
#include "MissingPart.h"
#include "TestMain.h"

#include "Document.h"
#include "Errorable.h"
#include "FileUtils.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TableProduct.h"
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Path -> SHA-256 of the generation in `folder`.
QMap<QString, QString> manifestHashes(const QString& folder)
{
    QMap<QString, QString> hashes;
    // Text that is not a JSON object yields an empty map rather than an error; the size check in
    // onlyDependentFilesChange is what catches that.
    const QJsonObject manifest =
        QJsonDocument::fromJson(readFile(folder + "/" + GeneratedResourceFileManager::MANIFEST_FILE_NAME)).object();
    for (const QJsonValue& file : manifest.value("files").toArray())
        hashes.insert(file.toObject().value("path").toString(), file.toObject().value("sha256").toString());
    return hashes;
}

// Returns the sorted paths that were added, altered or removed. With before {a:1, b:2} and after
// {a:3, c:4}, the first loop gives a and c, the second adds b, and the result is a, b, c.
QStringList changedFiles(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList changed;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        // A path missing from `before` reads as an empty string, which differs from a real hash,
        // so a new file counts as changed.
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            changed << it.key();
    }
    changed.sort();
    return changed;
}

} // namespace

class TestRegeneration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        useTestFolders(mDir.path());
        MarketDatabaseModel::initSettingsNexaDBForShop();
    }

    void cleanupTestCase()
    {
        // The registry is a singleton that outlives this class: init() empties it before the
        // project whose model filled it is closed.
        GeneratedResourceFileManager::instance()->init();
        ProjectShop::instance()->closeProject();
    }

    void onlyDependentFilesChange()
    {
#ifndef TM_DEMO_PROJECTS_DIR
        TM_MISSING("the build makes no demo projects");
#else
        const QString folder = mDir.filePath("shop");
        // The test saves a product, so it works on a copy and leaves the demo project as built.
        QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder));
        ProjectShop* project = ProjectShop::instance();
        QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
        const QString www = mDir.filePath("www");
        const auto generate = [&](const QString& shopUrl) {
            const InstallContextForGeneratedFile context(project->activeLocalDB(), shopUrl, false);
            Errorable error;
            const bool done = GeneratedResourceFileManager::instance()->generate(*project->base_modele(), context, www, &error);
            if (!done)
                qWarning("%s", qPrintable(error.errorMessage()));
            return done;
        };
        QVERIFY(generate("https://shop.example/"));
        // Each generation writes to the same folder, so the hashes are read before the next one
        // replaces the manifest.
        const QMap<QString, QString> first = manifestHashes(www);
        // Without a lower bound, two empty maps would compare equal and the checks below would
        // pass on nothing.
        QVERIFY(first.size() > 20);

        // A product's price: the server reads it from its database, no generated file holds it.
        QSqlQuery query(project->activeLocalDB()->database());
        QVERIFY(query.exec("SELECT MIN(sqlid_reserved_id) FROM " + project->base_modele()->getNsTable(TableProduct::TABLE_NAME)->sqlName()));
        QVERIFY(query.next());
        Document product(project->activeLocalDB(), MarketDatabaseModel::DOCUMENT_PRODUCT, -1);
        QVERIFY(product.load(query.value(0).toLongLong()));
        // Releases the SELECT before the save writes to the same database.
        query.finish();
        product.setValue(TableProduct::F_PRICE, product.value(TableProduct::F_PRICE).toDouble() + 1.5);
        QVERIFY(product.saveAndMarkAsUpdated());
        QVERIFY(generate("https://shop.example/"));
        QCOMPARE(changedFiles(first, manifestHashes(www)), QStringList());

        // The shop's address: only the web server's rewrite rules hold its path.
        QVERIFY(generate("https://shop.example/boutique/"));
        // Compared with the first generation, RewriteBase goes from "/" to "/boutique", and the
        // hash of .htaccess alone moves with it.
        QCOMPARE(changedFiles(first, manifestHashes(www)), QStringList({".htaccess"}));
#endif
    }

private:
    // Deleted with the test object, after cleanupTestCase has closed the project inside it.
    QTemporaryDir mDir;
};

TM_REGISTER_TEST(TestRegeneration);

#include "tst_regeneration.moc"
