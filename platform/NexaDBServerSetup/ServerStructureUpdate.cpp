/*
 * Compares a shop's schema with a plan, or drops test tables, by running a small PHP script on the
 * host. run() and dropTestTables() both go through call(), which fills the script's placeholders,
 * sends it over FTP, calls it over HTTP, removes it and reads its JSON answer. run() then turns
 * that answer into the list that differences() and pending() give out. The FTP folder and the
 * settings' public address must be the same place, since the script is sent by bare name and loads
 * the shop's files from beside itself.
 */
#include "ServerStructureUpdate.h"

#include "FTPCurl.h"
#include "HTTPCurl.h"
#include "ServerTester.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

const QString ServerStructureUpdate::RUNNER_PREFIX = QStringLiteral("nxdb_schema_");

namespace {

// Answers {"ok": true, "differences", "executed"} (or {"ok": true, "dropped"}), else
// {"ok": false, "message"}.
const char kRunner[] = R"PHP(<?php
require __DIR__ . '/loader/autoload.php';
header('Content-Type: application/json');
header('Cache-Control: no-store');
function nxdb_schema_answer(int $status, array $answer): void
{
    http_response_code($status);
    echo json_encode($answer);
}
try {
    $request = json_decode((string) file_get_contents('php://input'), true);
    $token = is_array($request) ? ($request['token'] ?? null) : null;
    if (!is_string($token) || !hash_equals('%TOKEN_SHA256%', hash('sha256', $token))) {
        nxdb_schema_answer(403, ['ok' => false, 'message' => 'refused']);
        return;
    }
    $update = new \NXDB\db\StructureUpdate(\NXDB\Config::load(NXDB_CONFIG_FILE)->connect());
    $drop = %DROP%;
    if ($drop !== '') {
        nxdb_schema_answer(200, ['ok' => true, 'dropped' => $update->dropTestTables($drop)]);
        return;
    }
    nxdb_schema_answer(200, ['ok' => true] + $update->run(json_decode(%PLAN%, true), %APPLY%));
} catch (\Throwable $e) {
    error_log('nxdb schema: ' . $e->getMessage());
    nxdb_schema_answer(500, ['ok' => false, 'message' => $e->getMessage()]);
}
)PHP";

// A PHP single-quoted literal.
QByteArray phpString(const QByteArray& bytes)
{
    // Backslashes are doubled first: done second, the one put before a quote would itself be
    // doubled and the quote would end the literal. For example, it's becomes 'it\'s'.
    return '\'' + QByteArray(bytes).replace('\\', "\\\\").replace('\'', "\\'") + '\'';
}

// The server's words for each kind. A new kind there needs an entry here, and a case in
// toString(); until then fromJson() gives Unknown.
const QMap<QString, StructureDifference::Kind>& kinds()
{
    static const QMap<QString, StructureDifference::Kind> map{
        {QStringLiteral("missing_table"), StructureDifference::MissingTable},
        {QStringLiteral("missing_column"), StructureDifference::MissingColumn},
        {QStringLiteral("missing_index"), StructureDifference::MissingIndex},
        {QStringLiteral("missing_foreign_key"), StructureDifference::MissingForeignKey},
        {QStringLiteral("type"), StructureDifference::OtherType},
        {QStringLiteral("extra_column"), StructureDifference::ExtraColumn},
        {QStringLiteral("extra_table"), StructureDifference::ExtraTable}};
    return map;
}

} // namespace

// Missing fields do not fail: texts become empty, "applied" becomes false and an unlisted "kind"
// becomes Unknown.
StructureDifference StructureDifference::fromJson(const QJsonObject& json)
{
    StructureDifference difference;
    difference.kind = kinds().value(json.value(QStringLiteral("kind")).toString(), Unknown);
    difference.table = json.value(QStringLiteral("table")).toString();
    difference.name = json.value(QStringLiteral("name")).toString();
    difference.expected = json.value(QStringLiteral("expected")).toString();
    difference.found = json.value(QStringLiteral("found")).toString();
    difference.applied = json.value(QStringLiteral("applied")).toBool();
    return difference;
}

// The struct has no tr() of its own, so the texts are translated in ServerStructureUpdate's
// context.
QString StructureDifference::toString() const
{
    const QString where = name.isEmpty() ? table : table + QLatin1Char('.') + name;
    QString what;
    switch (kind) {
    case MissingTable: what = ServerStructureUpdate::tr("table missing"); break;
    case MissingColumn: what = ServerStructureUpdate::tr("column missing (%1)").arg(expected); break;
    case MissingIndex: what = ServerStructureUpdate::tr("index missing"); break;
    case MissingForeignKey: what = ServerStructureUpdate::tr("foreign key missing"); break;
    // Both values go in with one arg() call, so a percent sign followed by a digit in the first is
    // not taken for a place to fill.
    case OtherType: what = ServerStructureUpdate::tr("type %1 expected, %2 found").arg(expected, found); break;
    case ExtraColumn: what = ServerStructureUpdate::tr("column not in the model (%1)").arg(found); break;
    case ExtraTable: what = ServerStructureUpdate::tr("table not in the model"); break;
    case Unknown: what = ServerStructureUpdate::tr("unknown difference"); break;
    }
    return where + QStringLiteral(": ") + what + QStringLiteral(" ") +
           (applied ? ServerStructureUpdate::tr("(applied)") : ServerStructureUpdate::tr("(not applied)"));
}

ServerStructureUpdate::ServerStructureUpdate(const ServerSettings& settings, const CurlClient::Options& options)
    : mSettings(settings), mOptions(options)
{
}

// Goes by the "applied" flag and not by the kind, so after a run without `apply` the additive
// differences are listed as well.
QList<StructureDifference> ServerStructureUpdate::pending() const
{
    QList<StructureDifference> pending;
    for (const StructureDifference& difference : mDifferences) {
        if (!difference.applied)
            pending << difference;
    }
    return pending;
}

bool ServerStructureUpdate::run(FTPCurl& ftp, const QJsonObject& plan, bool apply)
{
    // Cleared before the call, so a failed run leaves an empty list and not the differences of an
    // earlier one.
    mDifferences.clear();
    QJsonObject answer;
    if (!call(ftp, plan, apply, QString(), answer))
        return false;
    for (const QJsonValue& difference : answer.value(QStringLiteral("differences")).toArray())
        mDifferences << StructureDifference::fromJson(difference.toObject());
    return true;
}

// A non-empty prefix is what makes the script take its drop branch, which returns before the plan
// is used; hence the empty plan here. The id "nxst0a1b2c3d" is sent as "nxst0a1b2c3d_". The
// differences of the last run() are kept.
bool ServerStructureUpdate::dropTestTables(FTPCurl& ftp, const QString& scratchDatabaseId)
{
    QJsonObject answer;
    return call(ftp, QJsonObject(), false, scratchDatabaseId + QLatin1Char('_'), answer);
}

// One round trip to the host. It returns true only when the reply is a JSON object whose "ok" is
// true; `answer` then holds the rest of it. On failure errorMessage() is set.
bool ServerStructureUpdate::call(FTPCurl& ftp, const QJsonObject& plan, bool apply, const QString& dropPrefix,
                                 QJsonObject& answer)
{
    clearError();
    // A fresh token for each call. The script on the host carries only its SHA-256; the token
    // itself travels in the POST below.
    const QString token = ServerTester::randomHex(24);
    // Each replace() scans the whole text, earlier insertions included. The plan therefore goes in
    // last: a "%DROP%" or "%APPLY%" inside its JSON stays as it is.
    const QByteArray runner = QByteArray(kRunner)
                                  .replace("%TOKEN_SHA256%", QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex())
                                  .replace("%DROP%", phpString(dropPrefix.toUtf8()))
                                  .replace("%APPLY%", apply ? "true" : "false")
                                  .replace("%PLAN%", phpString(QJsonDocument(plan).toJson(QJsonDocument::Compact)));
    const QString name = RUNNER_PREFIX + ServerTester::randomHex(12) + QStringLiteral(".php");
    if (!ftp.putData(runner, name, false)) {
        setError(tr("The file %1 can't be sent to the server: %2").arg(name, ftp.errorMessage()));
        return false;
    }
    HTTPCurl http;
    http.setOptions(mOptions);
    QByteArray reply;
    http.postData(mSettings.publicFullAdress() + name,
                  QJsonDocument(QJsonObject{{QStringLiteral("token"), token}}).toJson(QJsonDocument::Compact), reply);
    // Comes before the reply is judged, so a refused or failed request also has its script
    // removed.
    ftp.remove(name);
    // An empty reply, or one that is not JSON such as an HTML error page, parses to an empty
    // object: "ok" reads as false and, with no "message", the HTTP status is reported below.
    answer = QJsonDocument::fromJson(reply).object();
    if (answer.value(QStringLiteral("ok")).toBool())
        return true;
    // The script answers its own failures with a message, for example "refused" for a wrong token
    // or a caught exception's text. It is cut to 300 characters to keep the error readable.
    if (answer.contains(QStringLiteral("message"))) {
        setError(tr("The shop's database can't be brought up to date: %1")
                     .arg(answer.value(QStringLiteral("message")).toString().left(300)));
    } else {
        setError(tr("The shop's database can't be brought up to date: the server answered with the HTTP status %1.")
                     .arg(http.HTTPResponseCode()));
    }
    return false;
}
