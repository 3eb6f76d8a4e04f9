#pragma once
// The one walk over the foreign keys of a model (Field::foreignTableName(), ForeignKey
// options), shared by the removal of a row with its dependants (TrashLogManager), the copy of
// a document (DocumentDuplicator) and the parent-first order in which a synchronisation sends
// rows.
//
// A key may point at its own table (a category's parent category). The row walks visit each
// row once, so such a key, or a cycle of keys between tables, never loops. The table order
// leaves self-references out; the rows of such a table are put parent-first by
// rowsParentFirst(). A cycle between different tables has no parent-first order: it is
// reported, naming its keys.
//
//   ForeignKeyWalker walker(model);
//   QList<ForeignKeyWalker::Row> rows;
//   walker.walk(session, start, [](const ForeignKeyWalker::Reference&) { return ForeignKeyWalker::Follow; },
//               nullptr, rows, &error);
#include "ForeignKey.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class Database;
class Errorable;
class Field;
class NetSqlDatabase;
class NetSqlTable;
class SqlSession;
class Table;

class ForeignKeyWalker
{
    Q_DECLARE_TR_FUNCTIONS(ForeignKeyWalker)

public:
    // A key of the model and the table that declares it.
    struct Reference
    {
        const Table* table;
        const Field* key;
        ForeignKey::FKeyOption onDelete;
        // The declaring table has no row id (or is not a synchronised table): its rows can't be
        // read one by one and nothing hangs on them; they are changed by one statement.
        bool isPlain() const;
    };
    // A stored row of a synchronised table and its unique id.
    struct Row
    {
        const NetSqlTable* table;
        long long id;
        QString unid;
        bool operator==(const Row& other) const { return table == other.table && id == other.id; }
    };
    // What a walk does with a key that points at the table of a walked row.
    enum Step {
        Skip,    // not read
        Follow,  // the rows holding the walked row's id join the walk
        Collect  // those rows are handed to the collect function, not walked
    };
    using StepFunction = std::function<Step(const Reference&)>;
    // Called for a key whose step is Collect, and for a key of a plain table whatever its step
    // but Skip (with no rows: they are not read). False stops the walk (error set by it).
    using CollectFunction = std::function<bool(const Reference&, const Row& parent, const QList<Row>& rows)>;

    explicit ForeignKeyWalker(const Database* model);

    // The keys of the model that point at `target`, its own keys to itself included, in
    // declaration order.
    const QList<Reference>& referencesTo(const Table* target);

    // Walks from `start` through the keys pointing at each walked row, breadth first: a row
    // comes after the row through which it was first found, each row once. `walked` receives
    // every walked row, `start` first. False (error set) when a read fails.
    bool walk(SqlSession* session, const Row& start, const StepFunction& step, const CollectFunction& collect,
              QList<Row>& walked, Errorable* error);

    // The rows of a synchronised `table` whose `key` holds `value`, by row id.
    static bool readRows(SqlSession* session, const NetSqlTable* table, const Field* key, long long value,
                         QList<Row>& rows, Errorable* error);

    // Every key of the model points at a table the model declares; otherwise false, the error
    // naming the table, the key and the missing table.
    static bool checkKeys(const Database* model, Errorable* error);

    // A stored row whose key holds a row id that no row of the key's table has, or that names
    // no row at all where the row can't be without one.
    struct Dangling
    {
        const Table* table;
        const Field* key;
        long long id;      // the row's id; -1 when its table has no id column
        long long missing; // the id its key holds; 0 when it holds none
        // "combination 7: fk_product_id → product 12, which does not exist"
        QString text() const;
    };
    // The rows of the database that point at a missing row, over every key of the model, in
    // the model's table order. Row ids start at 1: a key holding null, 0 or a negative value
    // names no row. That is a row's own choice (no parent category) unless the key cascades
    // the removal of its row (ForeignKey::CASCADE): such a row belongs to the row it names and
    // is half-made without one. False (error set) when a read fails.
    static bool danglingRows(SqlSession* session, const Database* model, QList<Dangling>& found, Errorable* error);

    // The keys of `table` that point at itself.
    static QList<const Field*> selfKeys(const Table* table);
    // `tables` ordered so that each comes after the tables of the list its keys point at
    // (keys to itself and to tables outside the list do not count), otherwise in the given
    // order. False on a cycle of keys between different tables (error naming its keys).
    static bool tablesParentFirst(const QList<const Table*>& tables, QList<const Table*>& ordered, Errorable* error);
    // The same over the tables whose rows are synchronised (NetSqlTable::isDatasSynchronizableOnWebServer).
    static bool synchronisedTablesParentFirst(const NetSqlDatabase* model, QList<const NetSqlTable*>& ordered,
                                              Errorable* error);
    // Orders `ids`, rows of `table`, so that a row comes after the rows of the list its keys
    // to itself point at (a category after its parent category); otherwise in the given order.
    // Rows whose keys make a loop come last, in the given order, and the call returns false
    // (error naming them). Ids that no row has are kept, as roots; each id comes once.
    static bool rowsParentFirst(SqlSession* session, const NetSqlTable* table, QList<long long>& ids,
                                Errorable* error);

private:
    const Database* mModel;
    QHash<const Table*, QList<Reference>> mReferences;
};

uint qHash(const ForeignKeyWalker::Row& row, uint seed = 0);
