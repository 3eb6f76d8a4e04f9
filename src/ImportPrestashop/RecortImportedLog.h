#pragma once
// The log of one imported table during an import: remote key text (a decimal id, or the ids
// of a composite key joined with "|") to the local record's sql id. Lives as long as the
// importer; never stored.
#include <QMap>
#include <QString>
#include <QStringList>

class RecortImportedLog
{
public:
    QString mTablePresta;
    QString mTableSqlite;
    QStringList mFieldsIdPresta;
    QStringList mTablesParentPresta;
    QMap<QString, qint64> mMapIds;

    void setIdPresta(qint64 idPresta, qint64 idSqlite) { mMapIds.insert(QString::number(idPresta), idSqlite); }
    void setIdPresta(const QString& keyPresta, qint64 idSqlite) { mMapIds.insert(keyPresta, idSqlite); }
    // -1 when the remote id is unknown.
    qint64 idFromIdPresta(qint64 idPresta) const { return mMapIds.value(QString::number(idPresta), -1); }
    qint64 idFromIdPresta(const QString& keyPresta) const { return mMapIds.value(keyPresta, -1); }
};
