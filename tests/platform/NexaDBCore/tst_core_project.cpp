// A project of the headless core: a model declared from a plain column list, a project made
// in a temporary folder, documents saved, read back after reopening, and removed with what
// hangs on them; no GUI object anywhere.
#include "TestRegistry.h"

#include "ColumnSpec.h"
#include "Document.h"
#include "Errorable.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlRecordFile.h"
#include "NetSqlTableLocalized.h"
#include "Project.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Links the definition registered in initializeDocuments to the Document objects the tests build.
// Both sides must use the same number.
const int DOC_ITEM = 101;

const QList<ColumnSpec>& itemColumns()
{
    // Three specs are plain (reference, price, offline) and two are localized (loc_name,
    // description). columnsDeclaredFromList counts on those three, so adding a plain column here
    // changes its expected number.
    static const QList<ColumnSpec> specs{
        {"reference", FieldTypeDef::TypeVarchar, 32, false, QVariant(), 2},
        {"loc_name", FieldTypeDef::TypeVarchar, 128, true},
        {"price", FieldTypeDef::TypeDouble, -1, false, 0},
        {"description", FieldTypeDef::TypeText, 6000, true},
        {"offline", FieldTypeDef::TypeBool, -1, false, false},
    };
    return specs;
}

// Items with their texts per language and notes removed with their item.
class CoreModel : public NetSqlDatabase
{
public:
    CoreModel()
    {
        auto* item = new NetSqlTable("item", this);
        // The same list is declared twice: false takes the plain columns for the item table, true
        // on the next line takes the localized ones for its companion table. A column therefore
        // lives in exactly one of the two.
        ColumnSpec::declare(item, itemColumns(), false);
        ColumnSpec::declare(new NetSqlTableLocalized("item", this), itemColumns(), true);
        auto* note = new NetSqlTable("item_note", this);
        new Field(note, "text", FieldTypeDef::TypeVarchar, 64);
        // The cascade lets the database delete the notes when their item row goes. The removal
        // test relies on it, and fills the resulting column under the name fk_item_id.
        note->addFieldForeignKeyOnTable("item", ForeignKey::ON_DELETE(ForeignKey::CASCADE));
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        // The item table must already be declared when this runs; the constructor has done that.
        documentInfos() << DocumentDef(DOC_ITEM, getNsTable("item"));
        return true;
    }

    // A new project gets a first language, in the database it is given.
    bool initializeBasicDatas(const LocalSqlDatabase* database) override
    {
        QList<LangRecord> languages;
        if (!LangManager(database).getLangRecords(languages))
            return false;
        // Languages already present mean there is nothing to seed, so a second call adds no
        // duplicate.
        if (!languages.isEmpty())
            return true;
        LangRecord language(database);
        language.setLangCode("fr-fr");
        return language.saveAndMarkAsUpdated();
    }
};

class CoreProject : public Project
{
public:
    NetSqlDatabase* newInstanceOfDatabaseModele() override { return new CoreModel; }
};

// Gives the first column of the first row. A failed query or an empty result logs a warning and
// gives an invalid QVariant, which toInt() turns into 0.
QVariant scalar(const LocalSqlDatabase* db, const QString& sql)
{
    QSqlQuery query(db->database());
    if (!query.exec(sql) || !query.next()) {
        qWarning() << sql << query.lastError().text();
        return QVariant();
    }
    return query.value(0);
}

QString sqlTable(const LocalSqlDatabase* db, const QString& name)
{
    // The table found is dereferenced at once, so the name must be one the model declares.
    return db->base_modele()->getTable(name)->sqlName();
}

// Change entries of `table` for row `id` with `operation`, and whether each has a unid.
int changeEntries(const LocalSqlDatabase* db, const QString& table, long long id, int operation)
{
    const Table* log = db->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    const auto column = [log](const QString& field) { return log->getField(field)->sqlName(); };
    // The four-argument arg() fills %1 to %4 in a single pass, then the single calls take the
    // lowest marker left: id goes to %5, the operation column to %6, its value to %7 and the unid
    // column to %8. Reordering the calls would silently swap columns and values. An entry with an
    // empty unid is not counted, so a caller expecting 1 also checks the unid.
    return scalar(db, QString("SELECT COUNT(*) FROM %1 WHERE %2 = '%3' AND %4 = %5 AND %6 = %7 AND %8 <> ''")
                          .arg(log->sqlName(), column(TableChangeLog::F_TABLE), table, column(TableChangeLog::F_ROW_ID))
                          .arg(id)
                          .arg(column(TableChangeLog::F_OPERATION))
                          .arg(operation)
                          .arg(column(TableChangeLog::F_UNID)))
        .toInt();
}

} // namespace

// The slots share no state: each builds its own model or project, and those that need files use
// their own temporary folder.
class TestCoreProject : public QObject
{
    Q_OBJECT
private slots:
    void columnsDeclaredFromList();
    void documentsSavedReadBackAndRemoved();
    void tokenOnExplicitDatabase();
};

void TestCoreProject::columnsDeclaredFromList()
{
    CoreModel model;
    const Table* item = model.getTable("item");
    const Table* localized = model.getNsTableLocalized("item");
    for (const ColumnSpec& spec : itemColumns()) {
        const Table* table = spec.localized ? localized : item;
        const Field* field = table->getField(spec.name);
        QVERIFY2(field, qPrintable(spec.name));
        QCOMPARE(int(field->type()), int(spec.type));
        // Only a varchar keeps its declared length: reference must report 32, while description, a
        // text declared with 6000, must report -1.
        QCOMPARE(field->size(), spec.type == FieldTypeDef::TypeVarchar ? spec.length : -1);
        QCOMPARE(field->defaultValue(), spec.defaultValue);
        // The column must also be absent from the other table, which catches a declare() that
        // ignores its localized flag.
        QVERIFY2(!(spec.localized ? item : localized)->getField(spec.name), qPrintable(spec.name));
    }
    // A column the table already holds is not declared twice.
    auto* again = new NetSqlTable("again", &model);
    // The returned list holds only the columns just added: reference, price and offline the first
    // time, none the second.
    QCOMPARE(ColumnSpec::declare(again, itemColumns(), false).size(), 3);
    QCOMPARE(ColumnSpec::declare(again, itemColumns(), false).size(), 0);
}

void TestCoreProject::documentsSavedReadBackAndRemoved()
{
    QTemporaryDir root;
    const QString folder = root.filePath("shop");
    QVERIFY(QDir().mkpath(folder));
    CoreProject project;
    // The true argument makes a new project in the folder; the reopening below passes false to
    // read the existing one.
    QVERIFY2(project.openProject(folder, true, nullptr), qPrintable(project.errorMessage()));
    const QList<long long> langs = project.langIds();
    // The single language is the one initializeBasicDatas saved for the new database.
    QCOMPARE(langs.size(), 1);
    LangRecord english(project.activeLocalDB());
    english.setLangCode("en-gb");
    QVERIFY(english.saveAndMarkAsUpdated());
    const long long fr = langs.first();
    const long long en = english.idlang();
    QCOMPARE(NetSqlRecordFile::projectDir(project.activeLocalDB()), project.currentProjectDir());

    long long kept = -1;
    long long removed = -1;
    // CHAIR comes first and finds kept still at -1, so its id goes there; LAMP then goes to
    // removed. Swapping the references would break the checks made after reopening.
    for (const QString& reference : {QString("CHAIR"), QString("LAMP")}) {
        Document item(project.activeLocalDB(), DOC_ITEM, fr);
        item.setValue("reference", reference);
        item.setValue("price", 12.5);
        item.setValue("loc_name", reference.toLower() + " fr");
        // Changing the language redirects the next loc_name to English. The French text set before
        // stays in the document, and one save writes both.
        item.setIdLang(en);
        item.setValue("loc_name", reference.toLower() + " en");
        Errorable error;
        QVERIFY2(item.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessages()));
        (kept < 0 ? kept : removed) = item.sqlId();
        // A first save is expected to be logged as an update too, with exactly one entry although
        // two languages were written.
        QCOMPARE(changeEntries(project.activeLocalDB(), "item", item.sqlId(), TableChangeLog::OPERATION_UPDATE), 1);
    }
    NetSqlRecord note(project.activeLocalDB()->base_modele()->getNsTable("item_note"), project.activeLocalDB());
    note.setValue("text", "fragile");
    // The note hangs on the lamp, the item deleted later, so its disappearance shows the cascade
    // at work.
    note.setValue("fk_item_id", removed);
    QVERIFY(note.saveAndMarkAsUpdated());
    QVERIFY(project.closeProject());

    // Read back from the file, in a new project object.
    CoreProject reopened;
    QVERIFY2(reopened.openProject(folder, false, nullptr), qPrintable(reopened.errorMessage()));
    const LocalSqlDatabase* db = reopened.activeLocalDB();
    Document item(db, DOC_ITEM, fr);
    QVERIFY(item.load(kept));
    QCOMPARE(item.valueString("reference"), QString("CHAIR"));
    QCOMPARE(item.value("price").toDouble(), 12.5);
    // The document was opened in French, so the texts of the other language are loaded before
    // localizedValue asks for them.
    QVERIFY(item.loadAllLocalizedDatas());
    QCOMPARE(item.localizedValue("loc_name", fr).toString(), QString("chair fr"));
    QCOMPARE(item.localizedValue("loc_name", en).toString(), QString("chair en"));

    // Removal: the row, its texts and its note go, with a trash entry; the other item stays.
    Document lamp(db, DOC_ITEM, fr);
    QVERIFY(lamp.load(removed));
    Errorable error;
    QVERIFY2(lamp.removeAndMarkAsTrashed(&error), qPrintable(error.errorMessages()));
    const QString itemSql = sqlTable(db, "item");
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM " + itemSql).toInt(), 1);
    // Two items in two languages make four text rows; removing the lamp takes two, leaving those
    // of the chair.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM " + db->base_modele()->getNsTableLocalized("item")->sqlName()).toInt(), 2);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM " + sqlTable(db, "item_note")).toInt(), 0);
    QCOMPARE(changeEntries(db, "item", removed, TableChangeLog::OPERATION_TRASH), 1);
    QVERIFY(!Document(db, DOC_ITEM, fr).load(removed));
    QVERIFY(reopened.closeProject());
}

void TestCoreProject::tokenOnExplicitDatabase()
{
    QTemporaryDir root;
    CoreProject project;
    QVERIFY2(project.openProject(root.path(), true, nullptr), qPrintable(project.errorMessage()));
    const LocalSqlDatabase* db = project.activeLocalDB();
    const QString count = "SELECT COUNT(*) FROM " + sqlTable(db, "item");
    {
        // The token's scope is the transaction: leaving the block without a commit must undo the
        // save made inside it.
        TransactionSqlToken token(db);
        QVERIFY(token.isActive());
        Document item(db, DOC_ITEM, project.langIds().first());
        item.setValue("reference", "UNDONE");
        QVERIFY(item.saveAndMarkAsUpdated());
        // The count runs on the same database object as the save, so it sees the row before any
        // commit. Without this check, the 0 below could also come from a save that wrote nothing.
        QCOMPARE(scalar(db, count).toInt(), 1);
    } // not committed
    QCOMPARE(scalar(db, count).toInt(), 0);
    QVERIFY(project.closeProject());
}

TM_REGISTER_TEST(TestCoreProject);

#include "tst_core_project.moc"
