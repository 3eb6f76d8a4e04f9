#pragma once
// The open project's database and editing language, for tests on a real shop project.
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "Project.h"
#include "SqliteQueryMultiThread.h"

#include <QSqlQuery>
#include <QString>

inline LocalSqlDatabase* db()
{
    return Project::instance()->activeLocalDB();
}

inline long long lang()
{
    return GlobalNexaDBEventDispatcher::currentIdLang();
}

// Runs one SQL statement on the project's database; false when it fails.
inline bool sqlExec(const QString& sql)
{
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    return query.exec(sql);
}
