// A process saving products through the product editor is killed at random points: every
// product is then whole (one save's values everywhere) and, once the project has been opened
// again, the resources folder holds exactly the files the rows refer to.
#include "ProductEdits.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "Field.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "DanglingRows.h"

#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// Kills, 50 unless TM_CRASH_KILLS says otherwise (CI's sanitizer pass, whose children start
// slower, kills fewer).
int kills()
{
    // An unset variable, text that is no number, zero and negative values all give 50; "8" gives
    // 8.
    bool ok = false;
    const int kills = qEnvironmentVariableIntValue("TM_CRASH_KILLS", &ok);
    return ok && kills > 0 ? kills : 50;
}
// The parent sets these variables and the child reads them: both roles are played by the same
// executable.
const char* const ENV_ROOT = "TM_EDITOR_CRASH_ROOT";
const char* const ENV_CATEGORIES = "TM_EDITOR_CRASH_CATEGORIES";
const char* const ENV_SEED = "TM_EDITOR_CRASH_SEED";
// Kept small so that each check reads every product quickly.
const int MAX_PRODUCTS = 15;

QString projectFolder(const QString& root)
{
    // The closing slash matters: checkProject appends the resources folder name directly.
    return root + QStringLiteral("/shop/");
}

QString imagePath(const QString& root)
{
    return root + QStringLiteral("/photo.png");
}

// The values of version `v` (three categories given): every field tells the version, so a
// product mixing two saves shows.
ProductEdit versionEdit(int v, const QList<long long>& categories)
{
    // The edit depends on v and the categories alone, so checkProject can read v from a stored
    // name and rebuild everything else the save should have written.
    ProductEdit edit;
    edit.name = QStringLiteral("Item %1").arg(v);
    edit.reference = QStringLiteral("REF-%1").arg(v);
    edit.price = v;
    edit.stock = v;
    edit.defaultCategory = categories.at(v % 3);
    // The second category is one or two places after the default, so the two always differ. For v
    // = 7 the default is index 1 and the other (1 + 1 + 0) % 3 = 2; for v = 4 the default is again
    // 1, but the other is (1 + 1 + 1) % 3 = 0.
    edit.categories = {edit.defaultCategory, categories.at((v % 3 + 1 + (v / 3) % 2) % 3)};
    // The comparison looks at lists, so the order must not depend on which category is the
    // default.
    std::sort(edit.categories.begin(), edit.categories.end());
    return edit;
}

bool openProject(const QString& root)
{
    ProjectShop* project = ProjectShop::instance();
    // False opens a project that exists already; the test passes true for its first opening, on an
    // empty folder.
    if (!project->openProject(projectFolder(root), false, nullptr))
        return false;
    project->loadLangObjects();
    // Parent and child both take the first language, so names are read back in the language they
    // were written in.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
    return true;
}

// The child: saves products through the editor until it is killed, fresh editors and editors
// kept open for several saves, new products and stored ones. Prints "ready", then "saved"
// after each save.
int runEditorSaves(int, char**)
{
    // The loop below has no normal end. A return means an error, and its code shows up in the
    // parent's message: 3 for a project that did not open, 4 for a failed read, 5 for a refused
    // save.
    const QString root = qEnvironmentVariable(ENV_ROOT);
    useTestFolders(root);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    if (!openProject(root))
        return 3;
    const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();
    const long long lang = GlobalNexaDBEventDispatcher::currentIdLang();
    QList<long long> categories;
    for (const QString& id : qEnvironmentVariable(ENV_CATEGORIES).split(QLatin1Char(',')))
        categories << id.toLongLong();
    // Seeded by the parent, so the choices made here follow from the seed it prints; the moment of
    // the kill still varies.
    QRandomGenerator random(qEnvironmentVariable(ENV_SEED).toUInt());
    std::printf("ready\n");
    // Output to a pipe is buffered, and a killed process loses its buffer. Without the flush the
    // parent would wait for this word in vain.
    std::fflush(stdout);
    for (;;) {
        QList<Document> products;
        if (!GenericDocumentManager(db).getDocuments(MarketDatabaseModel::DOCUMENT_PRODUCT, products, lang))
            return 4;
        DocumentProduct product(db, lang);
        // The first product is always new. After that one round in three adds another until there
        // are 15, and from then on stored ones are edited. An empty list never reaches the random
        // pick below, which needs at least one product.
        const bool fresh = products.isEmpty() || (products.size() < MAX_PRODUCTS && random.bounded(3) == 0);
        if (!fresh && !product.load(products.at(random.bounded(products.size())).sqlId()))
            return 4;
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        // One to four saves with the same editor, so later ones start from the state an earlier
        // save left in it.
        for (int saves = 1 + random.bounded(4); saves > 0; --saves) {
            // Versions run from 1 to 999999. Zero stays free for checkProject, which uses it when
            // a name holds no version.
            ProductEdit edit = versionEdit(random.bounded(1, 1000000), categories);
            // About one save in three also gives the editor a picture, so that kills can land
            // while files are involved.
            if (random.bounded(3) == 0)
                edit.images = QStringList{imagePath(root)};
            applyProductEdit(frame, edit, categories);
            if (!frame.saveProperties())
                return 5;
            // Printed only after the save has returned. A kill between the two makes the parent
            // count one save too few, never one too many.
            std::printf("saved\n");
            std::fflush(stdout);
        }
    }
}

} // namespace

TM_REGISTER_CHILD(editorSaves, runEditorSaves);

// The test process creates a project with three categories, then repeatedly starts itself as a
// child that saves without end, kills it after a random delay and checks what is on disk. The two
// never have the project open together: the parent closes it before the first child starts and
// after each check.
class TestEditorSaveCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveWholeProducts();

private:
    // A failed check returns from this method only, so the caller has to ask whether the test has
    // failed before it goes on.
    void checkProject(const QString& root, const QList<long long>& categories, int* products);
};

void TestEditorSaveCrash::killedSavesLeaveWholeProducts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    useTestFolders(root);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    QVERIFY(QDir().mkpath(projectFolder(root)));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(projectFolder(root), true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
    long long rootCategory = -1;
    QVERIFY(CategoryManager(project->activeLocalDB()).retrieveRootCategoryItemId(rootCategory));
    QList<long long> categories;
    QStringList categoryIds;
    // Three, because versionEdit picks its categories modulo 3.
    for (int i = 0; i < 3; ++i) {
        DocumentCategory category(project->activeLocalDB(), GlobalNexaDBEventDispatcher::currentIdLang());
        category.setLocalizedName(QStringLiteral("Category %1").arg(i));
        category.setParentCategoryId(rootCategory);
        QVERIFY(category.saveAndMarkAsUpdated());
        // The id is read after the save that stores the category. The child gets the ids as text:
        // 3, 4 and 5 would travel as "3,4,5".
        categories << category.sqlId();
        categoryIds << QString::number(category.sqlId());
    }
    QVERIFY(project->closeProject());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    // Written once, before any child runs, since each child may hand this file to its editor.
    QVERIFY(image.save(imagePath(root)));

    const quint32 seed = QRandomGenerator::global()->generate();
    // Printed so that the log of a failed run tells which seed it used.
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("editorSaves"));
    // Lets the child build its widgets without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(ENV_ROOT), root);
    environment.insert(QString::fromLatin1(ENV_CATEGORIES), categoryIds.join(QLatin1Char(',')));
    const QString childLog = root + QStringLiteral("/child.log");

    int saves = 0;
    int products = 0;
    const int killed = kills();
    quint32 window = 300;
    for (int kill = 0; kill < killed; ++kill) {
        QProcess child;
        // A new seed for each child; otherwise they would all make the same choices.
        environment.insert(QString::fromLatin1(ENV_SEED), QString::number(random.generate()));
        child.setProcessEnvironment(environment);
        child.setStandardErrorFile(childLog, QIODevice::Append);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        QByteArray output;
        while (!output.contains("ready\n")) {
            // The wait fails after two minutes without output, or when the child ends. Output can
            // arrive in pieces, so it is collected until the whole word is there, and "saved"
            // lines that come with it are kept for the count.
            QVERIFY2(child.waitForReadyRead(120000), qPrintable(QStringLiteral("the child did not start, exit code %1")
                                                                     .arg(child.exitCode())));
            output += child.readAllStandardOutput();
        }
        // Within 300 ms, or longer while no save has ended yet (a slower build's saves).
        QThread::msleep(random.bounded(window));
        child.kill();
        QVERIFY(child.waitForFinished());
        // Lines still in the pipe when the child died belong to saves that had ended, so they are
        // read before counting.
        output += child.readAllStandardOutput();
        // A normal exit means that the child returned one of its error codes, so the fault lies in
        // opening, reading or saving and not in the kill.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the child stopped by itself, exit code %1").arg(child.exitCode())));
        saves += output.count("saved\n");
        // While no save has been counted in total, the window grows from 300 to 600, 1200, 2400,
        // 4800 and at most 5000 ms. The first counted save fixes it for the remaining kills.
        if (saves == 0)
            window = qMin(2 * window, 5000u);

        checkProject(root, categories, &products);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("%d kills, %d saves, %d products", killed, saves, products);
    // With no finished save, or no product in the end, the checks above would have had nothing to
    // look at.
    QVERIFY(saves > 0);
    QVERIFY(products > 0);
}

// Opens the project (settling pending copies), checks every product and the resources folder,
// closes it.
void TestEditorSaveCrash::checkProject(const QString& root, const QList<long long>& categories, int* products)
{
    // Comes first, because opening is what settles the copies an interrupted save left; the folder
    // is only compared after that.
    QVERIFY(openProject(root));
    const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();
    const long long lang = GlobalNexaDBEventDispatcher::currentIdLang();
    QList<Document> stored;
    QVERIFY(GenericDocumentManager(db).getDocuments(MarketDatabaseModel::DOCUMENT_PRODUCT, stored, lang));
    *products = stored.size();
    for (const Document& product : qAsConst(stored)) {
        const ProductEdit found = storedProductEdit(db, product.sqlId(), lang);
        bool ok = false;
        // "Item 742" gives version 742. If the rest is no number, the expected name becomes one
        // that no save writes, so the comparison fails and describes the product.
        const int version = found.name.mid(QStringLiteral("Item ").size()).toInt(&ok);
        ProductEdit expected = versionEdit(ok ? version : 0, categories);
        // Pictures are added at random and the version does not tell whether there was one, so
        // they are taken as found here; the files are checked against the rows below.
        expected.images = found.images;
        if (!ok)
            expected.name = QStringLiteral("Item <version>");
        QVERIFY2(found == expected, qPrintable(QStringLiteral("product %1 is %2").arg(product.sqlId()).arg(describe(found))));
    }

    // The files of the rows, and nothing else.
    const DocumentProduct model(db, lang);
    const TableResourceFile* files = TableResourceFile::tableAttachFile(model.mainTable());
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db);
    QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2")
                           .arg(files->getField(TableResourceFile::F_PATH)->sqlName(), files->sqlName())));
    QStringList referenced;
    // Rows store paths relative to the project, such as "resources/photo_1.png", while the folder
    // listing gives bare names, so the prefix is cut off.
    while (query.next())
        referenced << query.value(0).toString().mid(QStringLiteral("resources/").size());
    query.finish();
    referenced.sort();
    // Hidden files are included because a pending copy starts with a dot and would otherwise go
    // unnoticed.
    QStringList present = QDir(projectFolder(root) + QStringLiteral("resources"))
                              .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Sorted again in the way the other list was, as the folder's name order may follow other
    // rules. Equal lists then mean no file is absent, left over or referred to twice.
    present.sort();
    QCOMPARE(present, referenced);
    verifyNoDanglingRows();
    QVERIFY(ProjectShop::instance()->closeProject());
}

TM_REGISTER_TEST(TestEditorSaveCrash);
#include "tst_editor_save_crash.moc"
