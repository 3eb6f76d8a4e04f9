/*
 * Copies documents with the rows that depend on them, inside a transaction. There are two routes:
 * collectRows() lists rows and copyRows() writes them one by one through NetSqlRecord, or plan()
 * orders the tables parent first and copyTableSet() copies each as a set, through temporary tables
 * of old and new ids. Both rename one chosen text field with copyNames() and share mNextNumbers,
 * so that copies of the same text get successive numbers. duplicateDocsSkippingFailures() falls
 * back from a whole set to single documents.
 */
#include "DocumentDuplicator.h"

#include "ChangeLogWriter.h"
#include "DocumentDef.h"
#include "Errorable.h"
#include "Field.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SortKeys.h"
#include "SqliteQueryMultiThread.h"
#include "SqlRowWriter.h"
#include "SqlSession.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPair>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

namespace {

// Columns a copy never takes from its source: its identity, what the server knows of the
// row, and the identity of the row in an imported shop.
bool isOwnedByFramework(const NetSqlTable* table, const QString& fieldName)
{
    // Such a column takes nothing from the source in either route: copyRows() leaves it out of the
    // new record, and copyTableSet() writes a fresh value or the field's default.
    const Field* field = table->getField(fieldName);
    if (field && !FieldRoles::isCopied(field->role()))
        return true;
    // The server has not received the copy's file yet.
    return fieldName == TableResourceFile::F_PROGRESS_SERVER && dynamic_cast<const TableResourceFile*>(table);
}

// "%1" and "%2" replaced in one pass, so that a "%1" inside the original is kept as it is.
QString fillPattern(const QString& pattern, const QString& number, const QString& original)
{
    QString text;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            if (next == QLatin1Char('1') || next == QLatin1Char('2')) {
                // Text already put in is not scanned again: the pattern "Copy %1 of %2" with
                // number 3 and original "50%1" gives "Copy 3 of 50%1", where replacing "%2" first
                // and "%1" after it would end in "503".
                text += next == QLatin1Char('1') ? number : original;
                ++i;
                continue;
            }
        }
        text += pattern.at(i);
    }
    return text;
}

// Matches a text that `pattern` made, capturing the text put in place of "%2"; invalid when the
// pattern has no "%2".
QRegularExpression madeByPattern(const QString& pattern)
{
    // For "Copy %1 of %2" the result is equivalent to ^Copy \d+ of (.*)$. It is anchored at both
    // ends and takes off the outermost prefix alone: "Copy 2 of Copy 1 of Lamp" captures "Copy 1
    // of Lamp".
    QString expression = QStringLiteral("^");
    bool original = false;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            if (next == QLatin1Char('1') || (next == QLatin1Char('2') && !original)) {
                expression += next == QLatin1Char('1') ? QStringLiteral("\\d+") : QStringLiteral("(.*)");
                original = original || next == QLatin1Char('2');
                ++i;
                continue;
            }
        }
        // Escaped so that the brackets of "(%1) %2" match themselves; unescaped they would open
        // group 1, and the original would land in group 2.
        expression += QRegularExpression::escape(pattern.at(i));
    }
    if (!original)
        return QRegularExpression();
    return QRegularExpression(expression + QLatin1Char('$'), QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

DocumentDuplicator::DocumentDuplicator(const LocalSqlDatabase* database) : mDatabase(database)
{
}

void DocumentDuplicator::setExcludeTableFromParcours(const QList<const Table*>& tables)
{
    // Replaces the previous list. Leaving out a table also leaves out the rows reached only
    // through it, and a document whose own main table is in the list is refused before a
    // transaction is opened.
    mExcluded.clear();
    for (const Table* table : tables) {
        if (table)
            mExcluded.insert(table);
    }
}

void DocumentDuplicator::setTablesCopiedUntilSent(const QList<const Table*>& tables)
{
    // Replaces the previous list. A row of these tables is copied only while its server version
    // column is null; a listed table without such a column is copied like the others.
    mCopiedUntilSent.clear();
    for (const Table* table : tables) {
        if (table)
            mCopiedUntilSent.insert(table);
    }
}

void DocumentDuplicator::setFieldTextToChangeWhenCopy(const Field* field, const QString& pattern)
{
    // The field is compared by address later on, so it has to be the object that the model's own
    // table returns from getField(). In the pattern, "%1" stands for the number and "%2" for the
    // original text.
    mFieldToChange = field;
    mPattern = pattern;
}

bool DocumentDuplicator::initDuplication()
{
    mDuplicatedIds.clear();
    mNextNumbers.clear();
    mLastError.clear();
    if (!mDatabase || !mDatabase->base_modele())
        return fail(QStringLiteral("no database"));
    return true;
}

bool DocumentDuplicator::fail(const QString& message, const ErrorableCode& cause)
{
    mLastError = message;
    mLastCause = cause;
    // After a stop, the statement it interrupted is no error of its own.
    LOG_STREAM(Errorable::failureLevel()) << "DocumentDuplicator: " << message;
    return false;
}

bool DocumentDuplicator::collectRows(const NetSqlTable* mainTable, long long sourceId, QList<ForeignKeyWalker::Row>& rows)
{
    SqlSession* session = SqlSession::get(mDatabase);
    if (!session)
        return fail(QStringLiteral("no connection to the database"));
    // Every row that points at a copied row, but those of excluded tables; a row comes after
    // the row through which it was found, each row once (a key to its own table ends).
    ForeignKeyWalker walker(mDatabase->base_modele());
    const auto step = [this](const ForeignKeyWalker::Reference& reference) {
        return reference.isPlain() || mExcluded.contains(reference.table) ? ForeignKeyWalker::Skip
                                                                          : ForeignKeyWalker::Follow;
    };
    Errorable error;
    // The walk goes from a row to those whose keys point at it, not up to the rows its own keys
    // point at. The starting row heads the list, and copyRows() relies on that to find the new
    // document's id.
    if (!walker.walk(session, {mainTable, sourceId, QString()}, step, nullptr, rows, &error))
        return fail(QStringLiteral("can't read the rows tied to the document: ") + error.errorMessage(), error.lastError());
    return true;
}

QString DocumentDuplicator::takenCondition(const NetSqlTable* table, bool byLanguage, const QString& text,
                                          const QString& langId, bool keyed) const
{
    // Builds a condition on the alias t. When text and language are both "?", the keyed form for a
    // localized table asks for language, text, text, language, and the plain form for text,
    // language. changedText() binds in just this order, so the two must change together.
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
    const Field* langField = localized && byLanguage ? localized->fieldLang() : nullptr;
    // Through the text's kept collation key where it has one (in the row's language): its index
    // finds the row at once.
    const QList<const Table*> tables(mDatabase->base_modele()->tables().cbegin(), mDatabase->base_modele()->tables().cend());
    return (keyed ? QStringLiteral("t.") + SortKeys::keyColumn(mFieldToChange) + QStringLiteral(" = ")
                + QLatin1String(SortKeys::KEY_FUNCTION) + QLatin1Char('(')
                + SortKeys::languageCodeSql(tables, langField ? langId : QString()) + QStringLiteral(", ") + text
                + QStringLiteral(") AND ")
                  : QString())
        + QStringLiteral("t.") + mFieldToChange->sqlName() + QStringLiteral(" = ") + text
        + (langField ? QStringLiteral(" AND t.") + langField->sqlName() + QStringLiteral(" = ") + langId : QString());
}

std::function<QString(int)> DocumentDuplicator::copyNames(const QString& original, const QVariant& langId) const
{
    const QString pattern = langId.isNull() ? mPattern : mLanguagePatterns.value(langId.toLongLong(), mPattern);
    // What the copy's name may hold of the original, longest first: the original, then without
    // its outer copy prefixes one at a time (a copy of a copy of a copy...), the product's own
    // words last. The first that fits the column with the pattern around it is taken; when even
    // the own words don't, the name is cut with an ellipsis at its end.
    QStringList cores{original};
    const auto expression = [this](const QString& made) {
        auto known = mPatternExpressions.find(made);
        if (known == mPatternExpressions.end())
            known = mPatternExpressions.insert(made, madeByPattern(made));
        return known.value();
    };
    const QList<QRegularExpression> prefixes{expression(pattern), expression(mPattern)};
    // With "Copy %1 of %2", the text "Copy 2 of Copy 1 of Lamp" yields three cores: itself, "Copy
    // 1 of Lamp" and "Lamp". The limit of 64 ends the loop for a pattern that is only "%2", which
    // captures the whole text each time.
    for (bool peeled = true; peeled && cores.size() < 64;) {
        peeled = false;
        for (const QRegularExpression& prefix : prefixes) {
            const QRegularExpressionMatch match = prefix.isValid() ? prefix.match(cores.last()) : QRegularExpressionMatch();
            // An empty capture is refused, so a text that is nothing but a prefix keeps it as its
            // own words.
            if (match.hasMatch() && !match.captured(1).isEmpty()) {
                cores << match.captured(1);
                peeled = true;
                break;
            }
        }
    }
    const int size = mFieldToChange->type() == FieldTypeDef::TypeVarchar ? mFieldToChange->size() : -1;
    return [cores, pattern, size](int number) {
        for (const QString& core : cores) {
            // In a column of 20 characters, the three cores above give 34, 24 and 14 characters
            // for number 1, so "Copy 1 of Lamp" is taken. Lengths are counted in code points, not
            // in UTF-16 units.
            const QString text = fillPattern(pattern, QString::number(number), core);
            if (size <= 0 || text.toUcs4().size() <= size)
                return text;
        }
        static const QString ellipsis(QChar(0x2026));
        return Field::cutToLength(fillPattern(pattern, QString::number(number), cores.last()), size - 1) + ellipsis;
    };
}

QString DocumentDuplicator::numbersKey(const NetSqlTable* table, const QVariant& langId, const QString& original)
{
    // The text goes last because it may contain spaces; the table's address and the language
    // number before it hold none, so different triples give different keys.
    return QString::number(quintptr(table)) + QLatin1Char(' ') + (langId.isNull() ? QStringLiteral("-1") : langId.toString())
        + QLatin1Char(' ') + original;
}

QString DocumentDuplicator::changedText(const NetSqlTable* table, const QString& original, const QVariant& langId,
                                       const QSet<QPair<long long, QString>>* taken)
{
    // Tries numbers from the next one not yet given until a name is free in the table, or in the
    // row's language for a localized table. If "Copy 1 of Lamp" exists, "Copy 2 of Lamp" is
    // returned and the next copy of "Lamp" starts at 3.
    SqlSession* session = SqlSession::get(mDatabase);
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
    const bool byLanguage = localized && !langId.isNull();
    const auto sql = [&](bool keyed) {
        return QStringLiteral("SELECT 1 FROM ") + table->sqlName() + QStringLiteral(" t WHERE ")
            + takenCondition(table, byLanguage, QStringLiteral("?"), QStringLiteral("?"), keyed) + QStringLiteral(" LIMIT 1");
    };
    bool keyed = mFieldToChange->hasSortKey();
    QSqlQuery* query = session && keyed ? session->prepared(sql(true)) : nullptr;
    if (!query) {
        keyed = false;
        query = session ? session->prepared(sql(false)) : nullptr;
    }
    QString candidate;
    const std::function<QString(int)> fill = copyNames(original, langId);
    const long long lang = langId.isNull() ? -1 : langId.toLongLong();
    // The numbers given to copies of this text in this run are taken: looked for from the next.
    const QString given = numbersKey(table, langId, original);
    int number = mNextNumbers.value(given, 1);
    for (; number <= 10000; ++number) {
        candidate = fill(number);
        if (!query)
            break;
        // Names chosen for other copies of the same set are not in the table yet, so the query
        // could not see them; renameCopies() passes them in.
        const bool takenHere = taken && taken->contains(qMakePair(lang, candidate));
        if (!takenHere) {
            QueryFinisher finisher(query);
            int position = 0;
            if (keyed) {
                if (byLanguage)
                    query->bindValue(position++, langId);
                query->bindValue(position++, candidate);
            }
            query->bindValue(position++, candidate);
            if (byLanguage)
                query->bindValue(position, langId);
            if (!SqlSession::exec(query, nullptr, QStringLiteral("copy name")) || !query->next())
                break;
        }
        // The next number changes nothing when the pattern has no "%1" or when the cut to the
        // column's size removes it. Going on would repeat the same query up to 10000, so the
        // search ends with this text.
        if (candidate == fill(number + 1))
            break;
    }
    mNextNumbers.insert(given, number + 1);
    return candidate;
}

bool DocumentDuplicator::copyRows(const QList<ForeignKeyWalker::Row>& rows, long long& newMainId)
{
    typedef QPair<QString, long long> KeyByName; // (logical table name, id)
    // Tables are named, not pointed at, because a foreign key gives its parent table by name. This
    // set tells a parent that belongs to the document from one outside it.
    QSet<KeyByName> collected;
    for (const ForeignKeyWalker::Row& row : rows)
        collected.insert(KeyByName(row.table->name(), row.id));
    QHash<KeyByName, long long> newIds;
    QList<NetSqlRecord> copies;
    // Keys whose parent is copied later (a row found through another parent): set at the end.
    struct PendingKey
    {
        int copy;
        QString field;
        KeyByName parent;
    };
    QList<PendingKey> pending;

    // A new id is known only once its row is saved, so children read it from newIds: when product
    // 12 is copied as 40, an image row with key 12 is written with key 40, while a key to an
    // uncollected category 3 stays 3.
    for (const ForeignKeyWalker::Row& row : rows) {
        NetSqlRecord source(row.table, mDatabase);
        if (!source.load(row.id))
            return fail(QStringLiteral("can't read row %1 of %2").arg(row.id).arg(row.table->name()));
        if (mCopiedUntilSent.contains(row.table) && row.table->fieldVersionServer()
            && !source.value(row.table->fieldVersionServer()->name()).isNull())
            continue;
        NetSqlRecord copy(row.table, mDatabase);
        for (auto it = source.values().constBegin(); it != source.values().constEnd(); ++it) {
            const QString& name = it.key();
            if (isOwnedByFramework(row.table, name))
                continue;
            const Field* field = row.table->getField(name);
            QVariant value = it.value();
            if (field && field->isForeignKey() && !value.isNull()) {
                const KeyByName parent(field->foreignTableName(), value.toLongLong());
                // When the parent is collected but has no copy yet, the source's key is written
                // for now and corrected after the loop. A key to the row itself takes this way
                // too. copies.size() is the index this copy will have, since it is appended after
                // its save.
                if (newIds.contains(parent))
                    value = newIds.value(parent);
                else if (collected.contains(parent))
                    pending << PendingKey{copies.size(), name, parent};
            }
            // A null text stays null and uses up no number. A localized row is named with the
            // pattern of its own language.
            if (field && field == mFieldToChange && !value.isNull()) {
                const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(row.table);
                const QVariant langId = localized ? source.value(localized->fieldLang()->name()) : QVariant();
                value = changedText(row.table, value.toString(), langId);
            }
            copy.setValue(name, value);
        }
        mFailedTable = row.table;
        Errorable error;
        if (!copy.saveAndMarkAsUpdated(&error))
            return fail(QStringLiteral("can't write the copy of row %1 of %2: ").arg(row.id).arg(row.table->name())
                            + error.errorMessage(),
                        error.lastError());
        newIds.insert(KeyByName(row.table->name(), row.id), copy.sqlId());
        copies << copy;
    }
    for (const PendingKey& key : pending) {
        NetSqlRecord& copy = copies[key.copy];
        copy.setValue(key.field, newIds.value(key.parent));
        mFailedTable = copy.table();
        Errorable error;
        if (!copy.saveAndMarkAsUpdated(&error))
            return fail(QStringLiteral("can't update the copy of a row of ") + copy.table()->name() + QStringLiteral(": ")
                            + error.errorMessage(),
                        error.lastError());
    }
    // The first copy is that of the starting row, as collectRows() lists it first; with no copies
    // the id is -1 and the result false.
    newMainId = copies.isEmpty() ? -1 : copies.first().sqlId();
    return newMainId >= 0;
}

bool DocumentDuplicator::duplicateDoc(const DocumentID& source, DocumentID& copy)
{
    // The numbers are put back when the copy fails: its rows are rolled back, and the names given
    // to them would otherwise leave gaps in the numbering.
    const QHash<QString, int> numbers = mNextNumbers;
    if (copyDoc(source, copy))
        return true;
    mNextNumbers = numbers;
    return false;
}

bool DocumentDuplicator::copyDoc(const DocumentID& source, DocumentID& copy)
{
    copy = DocumentID();
    mLastError.clear();
    if (!mDatabase || !mDatabase->base_modele())
        return fail(QStringLiteral("no database"));
    if (!source.isValid())
        return fail(QStringLiteral("invalid document id ") + source.toString());
    const DocumentDef* def = mDatabase->base_modele()->documentDef(source.type());
    const NetSqlTable* mainTable = def ? def->mainTable() : nullptr;
    if (!mainTable)
        return fail(QStringLiteral("unknown document type %1").arg(source.type()));
    if (mExcluded.contains(mainTable))
        return fail(QStringLiteral("documents of ") + mainTable->name() + QStringLiteral(" are excluded from copies"));

    // Opened before the rows are read, so that reading the source and writing the copies belong to
    // one transaction. copyDocs() also calls this method inside its own transaction, whose token
    // then decides whether the copy stays.
    TransactionSqlToken token(mDatabase, QStringLiteral("duplicate ") + source.toString());
    if (!token.isActive())
        return fail(QStringLiteral("can't begin a transaction"));
    QList<ForeignKeyWalker::Row> rows;
    if (!collectRows(mainTable, source.sqlId(), rows))
        return false;
    long long newId = -1;
    if (!copyRows(rows, newId))
        return false; // the token rolls everything back
    if (!token.commit())
        return fail(QStringLiteral("can't commit the copy of ") + source.toString());
    copy = DocumentID(source.type(), newId);
    mDuplicatedIds << copy;
    return true;
}

namespace {

// These tables live in SQLite's temporary schema, private to the connection. In the map, tbl is
// the table's position in the plan, old a source row's id and new its copy's. The names table
// holds the changed text under the copy's id alone, which is enough because a single field is
// renamed.
const QString MAP_TABLE = QStringLiteral("temp.tm_copy_map");
const QString NAMES_TABLE = QStringLiteral("temp.tm_copy_names");

// A version 4 UUID as QUuid writes it (lower case, without braces) for each row: the first four
// groups those of a new UUID for the table's set of copies (bound), the last the row's id in
// twelve digits. Unique as the rows' ids are, and the copies' unids follow each other in the
// unique index instead of landing on as many pages of it as there are rows (at a million, most
// of a copy's time).
const QString NEW_UNID_SQL = QStringLiteral("? || substr('000000000000' || m.new, -12)");

// The first four groups and their dashes of a new version 4 UUID.
QString newUnidPrefix()
{
    // The groups have 8, 4, 4 and 4 digits, each followed by a dash, which makes 24 characters.
    // With the padded id behind them, the unid of new row 57 ends in 000000000057.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(24);
}

// The highest id `table` has had (AUTOINCREMENT: its ids are never reused), for the ids of copies.
bool highestId(SqlSession* session, const NetSqlTable* table, long long* highest, Errorable* error)
{
    // With rows up to 90 and a sequence at 100, because later rows were deleted, copies start at
    // 101. Each part falls back to 0 since SQLite's MAX of two arguments is null as soon as one
    // is, as with an empty table or no sequence entry.
    QSqlQuery* query = session->prepared(QStringLiteral("SELECT MAX(COALESCE((SELECT MAX(%1) FROM %2), 0), "
                                                        "COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ?), 0))")
                                             .arg(table->fieldId()->sqlName(), table->sqlName()),
                                         error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    query->bindValue(0, table->sqlName());
    if (!SqlSession::exec(query, error, QStringLiteral("highest id of ") + table->name()) || !query->next())
        return false;
    *highest = query->value(0).toLongLong();
    return true;
}

} // namespace

QList<DocumentDuplicator::PlannedTable> DocumentDuplicator::plan(const NetSqlTable* mainTable)
{
    // An empty plan is a kept answer too: it means that documents of this table go through
    // copyDoc() one by one.
    const auto known = mPlans.constFind(mainTable);
    if (known != mPlans.constEnd())
        return known.value();
    // The tables the row walk of collectRows() can reach, with the keys it follows.
    ForeignKeyWalker walker(mDatabase->base_modele());
    QList<const Table*> reached{mainTable};
    QHash<const Table*, QList<QPair<const Field*, const Table*>>> keys;
    bool ordered = true;
    // The list grows while it is read, hence the loop by index. A table enters once, but a key is
    // noted for each way into it, so a table below two copied parents has two keys.
    for (int i = 0; i < reached.size(); ++i) {
        const Table* target = reached.at(i);
        for (const ForeignKeyWalker::Reference& reference : walker.referencesTo(target)) {
            if (reference.isPlain() || mExcluded.contains(reference.table))
                continue;
            // Rows below copied rows of the same table: found one level at a time only.
            if (reference.table == target)
                ordered = false;
            if (!reached.contains(reference.table))
                reached << reference.table;
            keys[reference.table] << qMakePair(reference.key, target);
        }
    }
    QList<const Table*> sorted;
    Errorable error;
    QList<PlannedTable> planned;
    // The main table has to come first, because copyDocs() fills the map for position 0 with the
    // sources, and copyTableSet() finds the other rows from there.
    if (ordered && ForeignKeyWalker::tablesParentFirst(reached, sorted, &error) && sorted.value(0) == mainTable) {
        for (const Table* table : qAsConst(sorted)) {
            PlannedTable entry{static_cast<const NetSqlTable*>(table), {}};
            // A key stores its parent's position in the sorted list, the same number as tbl in the
            // map. Parents come first, so that part of the map is filled by the time it is looked
            // up.
            for (const auto& key : keys.value(table))
                entry.keys << qMakePair(key.first, int(sorted.indexOf(key.second)));
            planned << entry;
        }
    } else {
        LOG_STREAM(1) << "DocumentDuplicator: the tables of " << mainTable->name()
                      << " have no parent-first order: its documents are copied one by one";
    }
    mPlans.insert(mainTable, planned);
    return planned;
}

bool DocumentDuplicator::renameCopies(const PlannedTable& planned, int index)
{
    // The map must already hold this table's rows, and the copies must not be inserted yet, since
    // their INSERT takes its texts from the names stored here.
    SqlSession* session = SqlSession::get(mDatabase);
    const NetSqlTable* table = planned.table;
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
    const Field* lang = localized ? localized->fieldLang() : nullptr;
    const QString sourcesSql = QStringLiteral("%1 m JOIN %2 s ON s.%3 = m.old WHERE m.tbl = %4")
                                   .arg(MAP_TABLE, table->sqlName(), table->fieldId()->sqlName())
                                   .arg(index);
    // Null texts are left out and get no name; the INSERT then falls back to the source's null.
    // Ordering by new id numbers the names in the order of the copies.
    QSqlQuery* read = session->prepared(QStringLiteral("SELECT m.new, s.%1, %2 FROM %3 AND s.%1 IS NOT NULL ORDER BY m.new")
                                            .arg(mFieldToChange->sqlName(), lang ? QStringLiteral("s.") + lang->sqlName() : QStringLiteral("NULL"),
                                                 sourcesSql));
    if (!read)
        return fail(QStringLiteral("can't prepare the names of the copies of ") + table->name());
    struct Copy
    {
        long long row;
        QString original;
        QVariant langId;
    };
    QList<Copy> rows;
    {
        QueryFinisher finisher(read);
        if (!SqlSession::exec(read, nullptr, QStringLiteral("names of the copies")))
            return fail(QStringLiteral("can't read the names of the copies of ") + table->name());
        while (read->next())
            rows << Copy{read->value(0).toLongLong(), read->value(1).toString(), read->value(2)};
    }
    // Each copy named at the first number not given yet in this run to a copy of its text; the
    // names a row already holds are found in one statement, and only those copies are numbered
    // on one by one.
    QSet<QPair<long long, QString>> taken;
    QHash<long long, int> copyOfRow;
    QJsonArray names;
    // Copies given the same name as another of the set (two long names cut alike).
    QList<long long> again;
    // Three sources named "Lamp" get numbers 1, 2 and 3 here without a query. If a row already
    // holds "Copy 1 of Lamp", that copy is sent to changedText() below, which goes on from 4.
    for (int i = 0; i < rows.size(); ++i) {
        const Copy& row = rows.at(i);
        const QString given = numbersKey(table, row.langId, row.original);
        const int number = mNextNumbers.value(given, 1);
        const QString text = copyNames(row.original, row.langId)(number);
        mNextNumbers.insert(given, number + 1);
        const QPair<long long, QString> name(row.langId.isNull() ? -1LL : row.langId.toLongLong(), text);
        if (taken.contains(name))
            again << row.row;
        taken.insert(name);
        copyOfRow.insert(row.row, i);
        // One JSON parameter, an array of pairs such as [101,"Copy 1 of Lamp"], carries the whole
        // set into a single INSERT. Ids travel as doubles, exact up to 2 to the power 53.
        names.append(QJsonArray{double(row.row), text});
    }
    Errorable error;
    QSqlQuery* write = session->prepared(QStringLiteral("INSERT INTO %1 (new, text) SELECT json_extract(j.value, '$[0]'), "
                                                        "json_extract(j.value, '$[1]') FROM json_each(?) j")
                                             .arg(NAMES_TABLE),
                                         &error);
    if (!write)
        return fail(QStringLiteral("can't prepare the names of the copies of ") + table->name() + QStringLiteral(": ") + error.errorMessage(), error.lastError());
    {
        SqlRowWriter written(write);
        written.bindText(0, QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
        if (!written.exec(&error, QStringLiteral("names of copies")))
            return fail(error.errorMessage(), error.lastError());
    }
    const auto takenSql = [&](bool keyed) {
        return QStringLiteral("SELECT n.new FROM %1 n JOIN %2 AND m.new = n.new AND EXISTS (SELECT 1 FROM %3 t WHERE %4)")
            .arg(NAMES_TABLE, sourcesSql, table->sqlName(),
                 takenCondition(table, lang, QStringLiteral("n.text"), lang ? QStringLiteral("s.") + lang->sqlName() : QString(), keyed));
    };
    QSqlQuery* held = mFieldToChange->hasSortKey() ? session->prepared(takenSql(true)) : nullptr;
    if (!held)
        held = session->prepared(takenSql(false), &error);
    {
        QueryFinisher finisher(held);
        if (!held || !SqlSession::exec(held, &error, QStringLiteral("names of copies held")))
            return fail(QStringLiteral("can't look for the names of the copies of ") + table->name() + QStringLiteral(": ") + error.errorMessage(), error.lastError());
        while (held->next())
            if (!again.contains(held->value(0).toLongLong()))
                again << held->value(0).toLongLong();
    }
    QSqlQuery* rename = again.isEmpty() ? nullptr : session->prepared(QStringLiteral("UPDATE %1 SET text = ? WHERE new = ?").arg(NAMES_TABLE), &error);
    if (!again.isEmpty() && !rename)
        return fail(error.errorMessage(), error.lastError());
    for (long long row : qAsConst(again)) {
        const Copy& copy = rows.at(copyOfRow.value(row));
        // The copies of this set are not in the table yet, so their names are passed along; each
        // name found is added at once, and the next turn of the loop avoids it.
        const QString text = changedText(table, copy.original, copy.langId, &taken);
        taken.insert(qMakePair(copy.langId.isNull() ? -1LL : copy.langId.toLongLong(), text));
        SqlRowWriter name(rename);
        name.bindText(0, text);
        name.bindInteger(1, row);
        if (!name.exec(&error, QStringLiteral("name of a copy")))
            return fail(error.errorMessage(), error.lastError());
    }
    return true;
}

bool DocumentDuplicator::copyTableSet(const QList<PlannedTable>& tables, int index)
{
    // Maps old ids to new ones, chooses the changed texts, inserts the copies, then records them.
    // It has to be called in plan order, because it reads the map rows of the tables before it.
    SqlSession* session = SqlSession::get(mDatabase);
    const PlannedTable& planned = tables.at(index);
    const NetSqlTable* table = planned.table;
    mFailedTable = table;
    TableSqlInfo* info = session->tableInfo(table);
    const QString id = table->fieldId()->sqlName();
    Errorable error;
    // Its rows, found through the keys to the rows copied before, and their new ids after the
    // highest the table has had (AUTOINCREMENT: never reused).
    if (index > 0) {
        // The conditions are joined by OR in one WHERE clause, so a row that two keys lead to is
        // still mapped once, as the map's primary key demands.
        QStringList through;
        for (const auto& key : planned.keys)
            through << QStringLiteral("s.%1 IN (SELECT old FROM %2 WHERE tbl = %3)").arg(key.first->sqlName(), MAP_TABLE).arg(key.second);
        QString sql = QStringLiteral("INSERT INTO %1 (tbl, old, new) SELECT %2, s.%3, ? + ROW_NUMBER() OVER (ORDER BY s.%3) FROM %4 s WHERE (%5)")
                          .arg(MAP_TABLE)
                          .arg(index)
                          .arg(id, table->sqlName(), through.join(QStringLiteral(" OR ")));
        // A pending change the server has acknowledged stays the source's.
        if (mCopiedUntilSent.contains(table) && table->fieldVersionServer())
            sql += QStringLiteral(" AND s.%1 IS NULL").arg(table->fieldVersionServer()->sqlName());
        QSqlQuery* map = session->prepared(sql, &error);
        long long highest = 0;
        if (!map || !highestId(session, table, &highest, &error))
            return fail(QStringLiteral("can't prepare the copy of ") + table->name() + QStringLiteral(": ") + error.errorMessage(), error.lastError());
        SqlRowWriter rows(map);
        // Row numbers start at 1: with a highest id of 100, the sources 7 and 9 become 101 and
        // 102.
        rows.bindInteger(0, highest);
        if (!rows.exec(&error, QStringLiteral("rows to copy of ") + table->name()))
            return fail(error.errorMessage(), error.lastError());
        if (rows.changes() == 0)
            return true;
    }
    if (mFieldToChange && table->getField(mFieldToChange->name()) == mFieldToChange && !renameCopies(planned, index))
        return false;

    // The copies: new id and unid, the keys to copied rows pointing at the copies, the server's
    // columns as a new row has them.
    QStringList columns;
    QStringList values;
    QList<QPair<FieldTypeDef::FieldType, QVariant>> bound;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Builds one SELECT expression per column. Each "?" added to the values needs one entry in the
    // bound list, in the same order, as the entries are bound by position below.
    for (int i = 0; i < info->fields.size(); ++i) {
        const Field* field = info->fields.at(i);
        const QString column = info->columns.at(i);
        columns << column;
        if (i == info->idIndex) {
            values << QStringLiteral("m.new");
        } else if (field->role() == FieldRole::Unid) {
            values << NEW_UNID_SQL;
            bound << qMakePair(field->type(), QVariant(newUnidPrefix()));
        } else if (field->role() == FieldRole::TimeCreation || field->role() == FieldRole::TimeModification) {
            values << QStringLiteral("?");
            bound << qMakePair(field->type(), QVariant(now));
        } else if (isOwnedByFramework(table, field->name())) {
            // Reached after the tests for the id, the unid and the times, whose fresh values a
            // default must not replace.
            QVariant value = field->defaultValue();
            values << QStringLiteral("?");
            bound << qMakePair(field->type(), value);
        } else if (field == mFieldToChange) {
            // A source with a null text has no row in the names table, so its null is kept.
            values << QStringLiteral("COALESCE((SELECT text FROM %1 n WHERE n.new = m.new), s.%2)").arg(NAMES_TABLE, column);
        } else {
            // Only tables mapped before this one are looked up. A parent row without a copy has no
            // map entry, and COALESCE keeps the source's key: with 12 mapped to 40, key 12 becomes
            // 40 and an unmapped key 3 stays 3.
            int parent = -1;
            for (int t = 0; field->isForeignKey() && t < index && parent < 0; ++t) {
                if (tables.at(t).table->name() == field->foreignTableName())
                    parent = t;
            }
            values << (parent < 0 ? QStringLiteral("s.") + column
                                  : QStringLiteral("COALESCE((SELECT p.new FROM %1 p WHERE p.tbl = %2 AND p.old = s.%3), s.%3)")
                                        .arg(MAP_TABLE)
                                        .arg(parent)
                                        .arg(column));
        }
    }
    QSqlQuery* insert = session->prepared(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 m JOIN %1 s ON s.%5 = m.old "
                                                         "WHERE m.tbl = %6 ORDER BY m.new")
                                              .arg(table->sqlName(), columns.join(QStringLiteral(", ")),
                                                   values.join(QStringLiteral(", ")), MAP_TABLE, id)
                                              .arg(index),
                                          &error);
    if (!insert)
        return fail(QStringLiteral("can't prepare the copy of ") + table->name() + QStringLiteral(": ") + error.errorMessage(), error.lastError());
    {
        SqlRowWriter rows(insert);
        for (int i = 0; i < bound.size(); ++i)
            rows.bindField(i, bound.at(i).first, bound.at(i).second);
        if (!rows.exec(&error, QStringLiteral("copies of ") + table->name()))
            return fail(error.errorMessage(), error.lastError());
    }
    // This INSERT does not pass through saveAndMarkAsUpdated() as the row by row route does, so
    // the changes are recorded here; without this the next synchronisation would miss the copies.
    const QString copied = QStringLiteral("SELECT new FROM %1 WHERE tbl = %2").arg(MAP_TABLE).arg(index);
    if (!ChangeLogWriter::recordChanges(session, table, copied, {}, TableChangeLog::OPERATION_UPDATE, &error))
        return fail(error.errorMessage(), error.lastError());
    // The keyword index follows the copies' documents at the commit.
    if (FullTextIndexerRequester::indexedTypeOf(session, table) >= 0) {
        QSqlQuery* ids = session->prepared(copied);
        QList<long long> rows;
        {
            QueryFinisher finisher(ids);
            if (!ids || !SqlSession::exec(ids, &error, QStringLiteral("copies to index")))
                return fail(error.errorMessage(), error.lastError());
            while (ids->next())
                rows << ids->value(0).toLongLong();
        }
        const QMap<QString, QVariant> unknown;
        for (long long row : qAsConst(rows)) {
            FullTextIndexerRequester::IndexedRow indexed;
            if (!FullTextIndexerRequester::indexedRowOf(session, table, row, unknown, indexed, &error)
                || !FullTextIndexerRequester::refreshDocument(session, indexed, &error))
                return fail(error.errorMessage(), error.lastError());
        }
    }
    return true;
}

bool DocumentDuplicator::duplicateDocs(const QList<DocumentID>& sources, QList<DocumentID>& copies, QList<DocumentID>& missing)
{
    // The names of copies not made are free again.
    const QHash<QString, int> numbers = mNextNumbers;
    if (copyDocs(sources, copies, missing))
        return true;
    mNextNumbers = numbers;
    return false;
}

bool DocumentDuplicator::copyDocs(const QList<DocumentID>& sources, QList<DocumentID>& copies, QList<DocumentID>& missing)
{
    copies.clear();
    missing.clear();
    mLastError.clear();
    mLastCause = ErrorableCode();
    mFailedTable = nullptr;
    if (sources.isEmpty())
        return true;
    if (!mDatabase || !mDatabase->base_modele())
        return fail(QStringLiteral("no database"));
    // The first source sets the type for the whole set, as one plan serves one main table; a
    // source of another type fails the call before anything is written. A source given twice is
    // copied once.
    const DocumentID::TypeDocument type = sources.first().type();
    const DocumentDef* def = mDatabase->base_modele()->documentDef(type);
    const NetSqlTable* mainTable = def ? def->mainTable() : nullptr;
    if (!mainTable)
        return fail(QStringLiteral("unknown document type %1").arg(type));
    if (mExcluded.contains(mainTable))
        return fail(QStringLiteral("documents of ") + mainTable->name() + QStringLiteral(" are excluded from copies"));
    QList<long long> ids;
    QSet<long long> seen;
    for (const DocumentID& source : sources) {
        if (!source.isValid() || source.type() != type)
            return fail(QStringLiteral("invalid document id ") + source.toString());
        if (!seen.contains(source.sqlId())) {
            seen.insert(source.sqlId());
            ids << source.sqlId();
        }
    }

    TransactionSqlToken token(mDatabase, QStringLiteral("duplicate %1 documents").arg(ids.size()));
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase) : nullptr;
    if (!session)
        return fail(QStringLiteral("can't begin a transaction"));
    const QList<PlannedTable> tables = plan(mainTable);
    if (tables.isEmpty()) {
        // One by one, in the same transaction.
        const int before = mDuplicatedIds.size();
        for (long long id : qAsConst(ids)) {
            const DocumentID source(type, id);
            bool found = true;
            // Only a check that worked and found no row makes the source missing; if the check
            // itself fails, copyDoc() is still tried and reports its own error.
            if (NetSqlRecord(mainTable, mDatabase).exists(id, found) && !found) {
                missing << source;
                continue;
            }
            DocumentID copy;
            if (!copyDoc(source, copy)) {
                // copyDoc() adds to the list after its own commit, but the outer transaction is
                // now rolled back, so the ids added since the start of the loop are cut off again.
                mDuplicatedIds = mDuplicatedIds.mid(0, before);
                return false;
            }
            copies << copy;
        }
        mFailedTable = nullptr;
        if (!token.commit())
            return fail(QStringLiteral("can't commit the copies"));
        return true;
    }

    Errorable error;
    // Creation is repeated for each set, because a rollback removes tables created in the
    // transaction; the two DELETE statements empty those left by an earlier set on this
    // connection.
    for (const QString& sql : {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tm_copy_map (tbl INTEGER, old INTEGER, new INTEGER, "
                                              "PRIMARY KEY (tbl, old)) WITHOUT ROWID"),
                               QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tm_copy_names (new INTEGER PRIMARY KEY, text TEXT)"),
                               QStringLiteral("DELETE FROM ") + MAP_TABLE, QStringLiteral("DELETE FROM ") + NAMES_TABLE}) {
        QSqlQuery query(SqliteQueryMultiThread::connection(mDatabase));
        if (!query.exec(sql))
            return fail(QStringLiteral("can't prepare the map of the copies: ") + query.lastError().text());
    }
    // The sources that exist, numbered in the order given.
    QJsonArray given;
    for (long long id : qAsConst(ids))
        given.append(double(id));
    const QString mainId = mainTable->fieldId()->sqlName();
    // json_each() gives each id its index as key, and the new ids follow that order. For ids 9, 7
    // and 50 with a highest id of 100 and no row 50, the map holds 9 to 101 and 7 to 102, and the
    // join drops 50.
    QSqlQuery* map = session->prepared(QStringLiteral("INSERT INTO %1 (tbl, old, new) SELECT 0, s.%2, ? + ROW_NUMBER() OVER "
                                                      "(ORDER BY j.key) FROM json_each(?) j JOIN %3 s ON s.%2 = j.value")
                                           .arg(MAP_TABLE, mainId, mainTable->sqlName()),
                                       &error);
    long long highest = 0;
    if (!map || !highestId(session, mainTable, &highest, &error))
        return fail(QStringLiteral("can't prepare the copy of ") + mainTable->name() + QStringLiteral(": ") + error.errorMessage(), error.lastError());
    {
        SqlRowWriter rows(map);
        rows.bindInteger(0, highest);
        rows.bindText(1, QString::fromUtf8(QJsonDocument(given).toJson(QJsonDocument::Compact)));
        if (!rows.exec(&error, QStringLiteral("documents to copy")))
            return fail(error.errorMessage(), error.lastError());
    }
    for (int i = 0; i < tables.size(); ++i) {
        if (!copyTableSet(tables, i))
            return false;
    }
    mFailedTable = nullptr;
    // Read before the commit, so that a failure here still rolls the set back. An id absent from
    // this map had no row and is reported missing.
    QHash<long long, long long> copyOf;
    {
        QSqlQuery query(SqliteQueryMultiThread::connection(mDatabase));
        if (!query.exec(QStringLiteral("SELECT old, new FROM %1 WHERE tbl = 0").arg(MAP_TABLE)))
            return fail(QStringLiteral("can't read the copies' ids: ") + query.lastError().text());
        while (query.next())
            copyOf.insert(query.value(0).toLongLong(), query.value(1).toLongLong());
    }
    if (!token.commit())
        return fail(QStringLiteral("can't commit the copies"));
    for (long long id : qAsConst(ids)) {
        if (copyOf.contains(id))
            copies << DocumentID(type, copyOf.value(id));
        else
            missing << DocumentID(type, id);
    }
    mDuplicatedIds << copies;
    return true;
}

bool DocumentDuplicator::duplicateDocsSkippingFailures(const QList<DocumentID>& sources, QList<DocumentID>& copies,
                                                       QList<DocumentID>& missing, QList<Failure>& failed,
                                                       const std::function<bool()>& stopRequested)
{
    // Returns true even when some documents failed, so the caller has to look at the failed list.
    // False means that a stop was asked for, or that the connection or the enclosing transaction
    // is gone.
    failed.clear();
    if (duplicateDocs(sources, copies, missing))
        return true;
    // An interrupted write rolls its whole transaction back (SQLite): nothing to go on with.
    const auto lost = [this, &stopRequested]() {
        if (stopRequested && stopRequested())
            return true;
        const SqlSession* session = SqlSession::get(mDatabase);
        sqlite3* handle = SqliteQueryMultiThread::handle(SqliteQueryMultiThread::connection(mDatabase));
        // SQLite's autocommit is on when no transaction is open. If the session still counts an
        // open level then, SQLite has already rolled the enclosing transaction back, and single
        // copies would be written outside it.
        return !session || !handle || (session->transactionDepth > 0 && sqlite3_get_autocommit(handle));
    };
    if (lost())
        return false;
    const QString setError = mLastError;
    LOG_STREAM(1) << "DocumentDuplicator: a set of " << sources.size() << " documents failed (" << setError
                  << "): copied one by one";
    QList<DocumentID> all;
    QList<DocumentID> gone;
    QSet<DocumentID> seen;
    // Results go through lists of their own, as each call empties the lists it is given. Repeats
    // are skipped here because duplicateDocs() recognises them within one call only.
    for (const DocumentID& source : sources) {
        if (seen.contains(source))
            continue;
        seen.insert(source);
        QList<DocumentID> copy;
        QList<DocumentID> notFound;
        // A failure now takes back this document alone. A source that no longer exists counts as a
        // success and is listed as missing.
        if (duplicateDocs({source}, copy, notFound)) {
            all << copy;
            gone << notFound;
            continue;
        }
        if (lost()) {
            // Successful calls added their copies at the end of the list, so as many as were
            // gathered are cut off and no longer reported as made.
            mDuplicatedIds = mDuplicatedIds.mid(0, mDuplicatedIds.size() - all.size());
            return false;
        }
        failed << Failure{source, mLastError, mFailedTable, mLastCause};
    }
    copies = all;
    missing = gone;
    // When the documents all succeeded singly, the set's error no longer matters and is cleared;
    // otherwise it is restored, as the later calls overwrote it.
    mLastError = failed.isEmpty() ? QString() : setError;
    return true;
}
