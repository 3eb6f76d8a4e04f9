#pragma once
// What the benchmarks share: an offscreen run with the test-mode paths, a new shop project in a
// temporary folder, and bound inserts written with the model's column names.
#include "GlobalNexaDBEventDispatcher.h"
#include "ProjectShop.h"
#include "Table.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

// Before the application object: offscreen unless a platform is chosen, no user files touched.
inline QtMessageHandler& benchPreviousMessageHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

// Qt's messages, less the offscreen platform's notes that it ignores a window's size hints and
// raising: written at every window shown or raised, they are no part of what a real display does.
inline void benchMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")
        || message == QLatin1String("This plugin does not support raise()"))
        return;
    if (QtMessageHandler previous = benchPreviousMessageHandler())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline void prepareBenchRun()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    benchPreviousMessageHandler() = qInstallMessageHandler(benchMessageHandler);
}

// A new project in `dir`, open, its languages loaded and the first one current; null (said on
// stderr) when it can't be made.
inline ProjectShop* createBenchProject(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("shop/"));
    QDir().mkpath(folder);
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(folder, true, nullptr)) {
        std::fprintf(stderr, "cannot create the project: %s\n", qPrintable(project->errorMessage()));
        return nullptr;
    }
    project->loadLangObjects();
    if (!project->langIds().isEmpty())
        GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
    return project;
}

// An INSERT of the given logical fields of a table, written with the model's column names.
inline bool prepareInsert(QSqlQuery& query, const Table* table, const QStringList& fields)
{
    QStringList columns;
    QStringList marks;
    for (const QString& name : fields) {
        const Field* field = table->getField(name);
        if (!field) {
            std::fprintf(stderr, "no field %s in %s\n", qPrintable(name), qPrintable(table->sqlName()));
            return false;
        }
        columns << field->sqlName();
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO ") + table->sqlName() + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
        + QStringLiteral(")");
    query.setForwardOnly(true);
    if (query.prepare(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

inline bool runInsert(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
    return false;
}

// Runs `sql`; false (said on stderr) when it fails.
inline bool runStatement(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}
