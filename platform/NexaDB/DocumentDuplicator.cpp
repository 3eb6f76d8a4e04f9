#include "DocumentDuplicator.h"

#include "DocumentDef.h"
#include "Errorable.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include <QPair>
#include <QSqlQuery>

namespace {

// Columns a copy never takes from its source: its identity, what the server knows of the
// row, and the identity of the row in an imported shop.
bool isOwnedByFramework(const NetSqlTable* table, const QString& fieldName)
{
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
                text += next == QLatin1Char('1') ? number : original;
                ++i;
                continue;
            }
        }
        text += pattern.at(i);
    }
    return text;
}

} // namespace

DocumentDuplicator::DocumentDuplicator(const LocalSqlDatabase* database) : mDatabase(database)
{
}

void DocumentDuplicator::setExcludeTableFromParcours(const QList<const Table*>& tables)
{
    mExcluded.clear();
    for (const Table* table : tables) {
        if (table)
            mExcluded.insert(table);
    }
}

void DocumentDuplicator::setTablesCopiedUntilSent(const QList<const Table*>& tables)
{
    mCopiedUntilSent.clear();
    for (const Table* table : tables) {
        if (table)
            mCopiedUntilSent.insert(table);
    }
}

void DocumentDuplicator::setFieldTextToChangeWhenCopy(const Field* field, const QString& pattern)
{
    mFieldToChange = field;
    mPattern = pattern;
}

bool DocumentDuplicator::initDuplication()
{
    mDuplicatedIds.clear();
    mLastError.clear();
    if (!mDatabase || !mDatabase->base_modele())
        return fail(QStringLiteral("no database"));
    return true;
}

bool DocumentDuplicator::fail(const QString& message)
{
    mLastError = message;
    LOG_STREAM(2) << "DocumentDuplicator: " << message;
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
    if (!walker.walk(session, {mainTable, sourceId, QString()}, step, nullptr, rows, &error))
        return fail(QStringLiteral("can't read the rows tied to the document: ") + error.errorMessage());
    return true;
}

QString DocumentDuplicator::changedText(const NetSqlTable* table, const QString& original, const QVariant& langId)
{
    SqlSession* session = SqlSession::get(mDatabase);
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
    const Field* langField = localized && !langId.isNull() ? localized->fieldLang() : nullptr;
    const QString sql = QStringLiteral("SELECT 1 FROM ") + table->sqlName() + QStringLiteral(" WHERE ")
        + mFieldToChange->sqlName() + QStringLiteral(" = ?")
        + (langField ? QStringLiteral(" AND ") + langField->sqlName() + QStringLiteral(" = ?") : QString())
        + QStringLiteral(" LIMIT 1");
    QSqlQuery* query = session ? session->prepared(sql) : nullptr;
    QString candidate;
    // Bounded: a pattern without "%1" gives the same text every time.
    // Each candidate as the column holds it, cut at its end: a number before the original stays.
    const QString pattern =
        langId.isNull() ? mPattern : mLanguagePatterns.value(langId.toLongLong(), mPattern);
    const auto fill = [this, &original, &pattern](int number) {
        return mFieldToChange->fitted(fillPattern(pattern, QString::number(number), original)).toString();
    };
    for (int number = 1; number <= 10000; ++number) {
        candidate = fill(number);
        if (!query)
            break;
        QueryFinisher finisher(query);
        query->bindValue(0, candidate);
        if (langField)
            query->bindValue(1, langId);
        if (!SqlSession::exec(query, nullptr, QStringLiteral("copy name")) || !query->next())
            break;
        if (candidate == fill(number + 1))
            break;
    }
    return candidate;
}

bool DocumentDuplicator::copyRows(const QList<ForeignKeyWalker::Row>& rows, long long& newMainId)
{
    typedef QPair<QString, long long> KeyByName; // (logical table name, id)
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
                if (newIds.contains(parent))
                    value = newIds.value(parent);
                else if (collected.contains(parent))
                    pending << PendingKey{copies.size(), name, parent};
            }
            if (field && field == mFieldToChange && !value.isNull()) {
                const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(row.table);
                const QVariant langId = localized ? source.value(localized->fieldLang()->name()) : QVariant();
                value = changedText(row.table, value.toString(), langId);
            }
            copy.setValue(name, value);
        }
        if (!copy.saveAndMarkAsUpdated())
            return fail(QStringLiteral("can't write the copy of row %1 of %2").arg(row.id).arg(row.table->name()));
        newIds.insert(KeyByName(row.table->name(), row.id), copy.sqlId());
        copies << copy;
    }
    for (const PendingKey& key : pending) {
        NetSqlRecord& copy = copies[key.copy];
        copy.setValue(key.field, newIds.value(key.parent));
        if (!copy.saveAndMarkAsUpdated())
            return fail(QStringLiteral("can't update the copy of a row of ") + copy.table()->name());
    }
    newMainId = copies.isEmpty() ? -1 : copies.first().sqlId();
    return newMainId >= 0;
}

bool DocumentDuplicator::duplicateDoc(const DocumentID& source, DocumentID& copy)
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
