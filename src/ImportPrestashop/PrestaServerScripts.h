#pragma once
// The two PHP scripts that the import uploads to the merchant's host (resources
// ":/prestashop/discoverer.php" and ":/prestashop/DBImporter.php") and what the client puts in
// or beside them.
//
// Each discovery and each import uploads its script under a new random name (uploadName()),
// so that no opcode cache on the host can serve an earlier upload. Every call carries its
// token in the POST body, never in the address. The discoverer needs a one-time token written
// beside it (discovererTokenName(), discovererTokenFile()), which it reads as text and serves
// once. The database requester is a template: its placeholders become PHP literals (texts
// escaped, UTF-8), so no credential can break or inject into the script; it answers only calls
// that carry its token, reads only the tables of importedTables(), serves only image files
// below the installation's img/ folder, and refuses everyone once idle longer than its limit.
// Both scripts have a hard end: the deadline written into them at upload (on the host's clock,
// which their refusals for time give) and their life since upload, whatever a state file on
// the host says; and once told their end ("end"), they refuse every call, a copy of them too.
// Neither the filled script nor the password is ever logged.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class SQLSettings;

class PrestaServerScripts
{
    Q_DECLARE_TR_FUNCTIONS(PrestaServerScripts)

public:
    static constexpr const char* DISCOVERER_RESOURCE = ":/prestashop/discoverer.php";
    static constexpr const char* REQUESTER_RESOURCE = ":/prestashop/DBImporter.php";
    static constexpr const char* DISCOVERER_FOLDER = "presta_discover";
    static constexpr const char* REQUESTER_FOLDER = "presta_requester";
    static constexpr const char* DISCOVERER_FILE = "discoverer";
    static constexpr const char* REQUESTER_FILE = "DBImporter";
    static constexpr const char* TOKEN_FILE = "token";
    // How long the requester serves after its last call (or its upload) before refusing
    // everyone.
    static constexpr int REQUESTER_IDLE_SECONDS = 900;
    // How long each script serves after its upload, whatever its calls: its deadline, set at
    // upload (a longer import replaces its requester by a fresh upload).
    static constexpr int SCRIPT_LIFE_SECONDS = 900;

    // A fresh random token: 64 lower-case hexadecimal characters (32 bytes of the system's
    // random source).
    static QString newToken();

    // A file name used once: `base` + "_" + 32 random hexadecimal characters + ".php".
    static QString uploadName(const char* base);

    // The discoverer script as uploaded, serving until `deadline` (Unix time; 0: this
    // computer's time plus SCRIPT_LIFE_SECONDS) and at most that life since its upload.
    static QByteArray discovererScript(qint64 deadline = 0);
    // The token file read by the discoverer uploaded as `discovererName`: "token_X.php" for
    // "discoverer_X.php".
    static QString discovererTokenName(const QString& discovererName);
    // The token file's text for `token` (hexadecimal text only; anything else gives "").
    static QByteArray discovererTokenFile(const QString& token);

    // The requester script filled with the installation's database connection, its folder
    // below the scan root ("" at the root), the token its calls must carry, its idle limit and
    // its deadline (as for the discoverer; its life since upload is at most `lifeSeconds`).
    // Empty, with the reason in `error`, when the token is not a fresh one, the folder leaves
    // the scan root or a value can't be written.
    static QByteArray requesterScript(const SQLSettings& sql, const QString& installFolder, const QString& token,
                                      QString* error = nullptr, int idleSeconds = REQUESTER_IDLE_SECONDS,
                                      qint64 deadline = 0, int lifeSeconds = SCRIPT_LIFE_SECONDS);
    // The host's clock (Unix time) that a script's refusal for time gives; -1 when none.
    static qint64 hostTimeOf(const QByteArray& body);

    // The POST body of a call: `fields` form-encoded, the token first.
    static QByteArray callBody(const QString& token, const QList<QPair<QString, QString>>& fields);

    // What the merchant reads for a script's answer that is no success: its refusal
    // (`body` a JSON answer) or a body that is no answer at all (PHP not run, an error page).
    static QString explainRefusal(const QByteArray& body);
    // What the merchant reads when the script can't be reached over HTTP.
    static QString explainHttpFailure(const QString& message, int status);

    // The PrestaShop tables (named without prefix) that the import reads, the only ones the
    // requester serves.
    static QStringList importedTables();

    // A table prefix the requester accepts: letters, digits and "_" only, at most 64.
    static bool isValidPrefix(const QString& prefix);
    // A folder below the scan root: relative, no "." or ".." part, no backslash or NUL.
    static bool isValidInstallFolder(const QString& folder);
};
