#pragma once
// The end of every GUI test: no row of the open project points at a missing row, over every
// key of the model (ForeignKeyWalker::danglingRows), so a half-made row fails the test that made
// it. Call it from the test class's cleanup(), before the project is closed.
#include "Errorable.h"
#include "ForeignKeyWalker.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "SqlSession.h"

#include <QStringList>
#include <QtTest>

// The rows of `database` that point at a missing row, one text each; the failure of the read
// instead when it fails. Empty when it is not open.
inline QStringList danglingRowsOf(const LocalSqlDatabase* database)
{
    if (!database || !database->isOpen())
        return {};
    Errorable error;
    SqlSession* session = SqlSession::get(database, &error);
    QList<ForeignKeyWalker::Dangling> found;
    if (!session || !ForeignKeyWalker::danglingRows(session, database->base_modele(), found, &error))
        return {QStringLiteral("the rows can't be read: ") + error.errorMessage()};
    QStringList texts;
    for (const ForeignKeyWalker::Dangling& row : qAsConst(found))
        texts << row.text();
    return texts;
}

// The same for the open project.
inline QStringList danglingRowsOfOpenProject()
{
    return danglingRowsOf(LocalDatabaseGuiThread::instance()->activeDatabase());
}

// One check, so that a QEXPECT_FAIL written at the end of a test function applies to it.
inline void verifyNoDanglingRows()
{
    const QStringList texts = danglingRowsOfOpenProject();
    QVERIFY2(texts.isEmpty(), qPrintable(QStringLiteral("rows point at a missing row:\n  ") + texts.join(QStringLiteral("\n  "))));
}
