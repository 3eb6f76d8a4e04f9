#pragma once
// Brings a shop's database on its host up to a model's structure, additively (the server's
// NXDB\db\StructureUpdate does the work): missing tables, columns with their defaults,
// indexes and foreign keys are made; a column of another type, a column or a table the model
// no longer has are reported and left as they are, with their rows.
//
// The plan (MariaDbDialect::structurePlan) goes up over FTP inside a runner under a random name,
// which holds the SHA-256 of a one-time token and answers only a POST of that token; the runner
// is removed right after the call. This is the installer's way onto the host: whoever may send
// the shop's files may update its schema. The runner connects with the shop's own
// "loader/config.php": the shop's files must be on the host.
#include "CurlClient.h"
#include "Errorable.h"
#include "ServerSettings.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>

class FTPCurl;

// One difference between a model's structure and the server's schema.
struct StructureDifference
{
    enum Kind {
        MissingTable,
        MissingColumn,
        MissingIndex,
        MissingForeignKey,
        OtherType,   // never applied
        ExtraColumn, // never applied
        ExtraTable,  // a table with the model's prefix that the model does not have; never applied
        Unknown
    };
    Kind kind = Unknown;
    QString table;
    QString name;     // column, index or key; empty for a table
    QString expected; // the model's type (MissingColumn, OtherType)
    QString found;    // the server's type (OtherType, ExtraColumn)
    bool applied = false;

    // Whether an update may make it (the additive kinds).
    bool isAdditive() const { return kind == MissingTable || kind == MissingColumn || kind == MissingIndex || kind == MissingForeignKey; }
    // One line for a log or a report, e.g. "shop_product.price: type decimal(20,6) expected, varchar(20) found (not applied)".
    QString toString() const;
    static StructureDifference fromJson(const QJsonObject& json);
};

class ServerStructureUpdate : public Errorable
{
    Q_DECLARE_TR_FUNCTIONS(ServerStructureUpdate)
public:
    static const QString RUNNER_PREFIX; // "nxdb_schema_": the runner's name on the host

    // `settings`: the shop's address (where the runner is called).
    ServerStructureUpdate(const ServerSettings& settings, const CurlClient::Options& options);

    // Compares the host's schema with `plan` and, when `apply`, makes what is missing. `ftp` is
    // logged in at the shop's folder. False with errorMessage() when the runner can't be sent or
    // the server fails; what ran before the failure stays (each change is whole, and a new run
    // goes on from there).
    bool run(FTPCurl& ftp, const QJsonObject& plan, bool apply);
    // Drops the tables of a structure tester's scratch database id ("nxst" and 8 hex digits);
    // the server refuses any other.
    bool dropTestTables(FTPCurl& ftp, const QString& scratchDatabaseId);

    QList<StructureDifference> differences() const { return mDifferences; }
    // Those not applied (with `apply`, the non-additive ones).
    QList<StructureDifference> pending() const;

private:
    bool call(FTPCurl& ftp, const QJsonObject& plan, bool apply, const QString& dropPrefix, QJsonObject& answer);

    ServerSettings mSettings;
    CurlClient::Options mOptions;
    QList<StructureDifference> mDifferences;
};
