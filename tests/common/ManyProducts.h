#pragma once
// A large catalogue written at once into a project by SQL, as no merchant's edit writes it: the
// i-th new product (1 to count) has the reference "REF-i", the price 10 + i % 100 and, in every
// language, the name "Produit i" (in the locale's order, the order of their numbers); each row
// has its unique id, as the change log needs it, and no change-log entry (nothing to send). The
// keyword index is built again over the whole catalogue.
#include "Errorable.h"
#include "FormProduct.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "TableProduct.h"

#include <QSqlError>
#include <QSqlQuery>

// Runs `statements` on the database's connection, in order; false (the reason in `why`, a
// transaction begun by them rolled back) at the first that fails.
inline bool runStatements(const LocalSqlDatabase* database, const QStringList& statements, QString* why)
{
    QSqlQuery query(database->database());
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            *why = query.lastError().text() + QStringLiteral(" in ") + statement.left(300);
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return true;
}

// The same, then the keyword index built again over the whole catalogue.
inline bool runStatementsThenIndex(const LocalSqlDatabase* database, const QStringList& statements, QString* why)
{
    if (!runStatements(database, statements, why))
        return false;
    Errorable error;
    if (FullTextIndexerRequester::rebuildIndex(database, &error))
        return true;
    *why = error.errorMessage();
    return false;
}

// False with the reason in `why` when they can't be written.
inline bool insertManyProducts(const LocalSqlDatabase* database, const QList<long long>& langs, int count, QString* why)
{
    const NetSqlTable* product = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* localized = database->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    const auto column = [](const NetSqlTable* table, const QString& name) { return table->getField(name)->sqlName(); };
    const QString id = product->syncId()->sqlName();
    const QString unid = NetSqlTable::FIELD_UNID_CREATION;
    QSqlQuery query(database->database());
    if (!query.exec(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(id, product->sqlName())) || !query.next()) {
        *why = query.lastError().text();
        return false;
    }
    const long long before = query.value(0).toLongLong();
    query.finish();
    QStringList statements{QStringLiteral("BEGIN IMMEDIATE"),
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO %2 (%3, %4, %5) SELECT 'REF-' || i, 10 + i % 100, 'many-' || (%6 + i) FROM n")
                               .arg(count)
                               .arg(product->sqlName(), column(product, TableProduct::F_REFERENCE),
                                    column(product, FormProduct::F_PRICE), column(product, unid))
                               .arg(before)};
    for (long long lang : langs) {
        statements << QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT %6, %7, 'Produit ' || (%6 - %9), "
                                     "'many-%7-' || %6 FROM %8 WHERE %6 > %9")
                          .arg(localized->sqlName(), localized->fieldMainId()->sqlName(), localized->fieldLang()->sqlName(),
                               column(localized, FormProduct::F_LOC_NAME), column(localized, unid), id)
                          .arg(lang)
                          .arg(product->sqlName())
                          .arg(before);
    }
    statements << QStringLiteral("COMMIT");
    return runStatementsThenIndex(database, statements, why);
}
