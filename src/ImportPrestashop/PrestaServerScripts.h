#pragma once
// The two PHP scripts that the import uploads to the merchant's host (resources
// ":/prestashop/discoverer.php" and ":/prestashop/DBImporter.php") and what the client puts in
// or beside them.
//
// The discoverer needs a one-time token written beside it as token.php (discovererTokenFile),
// removed by the script after each answer. The database requester is a template: its
// placeholders become PHP literals (texts escaped, UTF-8), so no credential can break or
// inject into the script; it answers only calls that carry its token, reads only the tables
// of importedTables(), and serves only image files below the installation's img/ folder.
// Neither the filled script nor the password is ever logged.

#include <QByteArray>
#include <QString>
#include <QStringList>

class SQLSettings;

class PrestaServerScripts
{
public:
    static constexpr const char* DISCOVERER_RESOURCE = ":/prestashop/discoverer.php";
    static constexpr const char* REQUESTER_RESOURCE = ":/prestashop/DBImporter.php";
    static constexpr const char* DISCOVERER_FOLDER = "presta_discover";
    static constexpr const char* REQUESTER_FOLDER = "presta_requester";
    static constexpr const char* DISCOVERER_FILE = "discoverer.php";
    static constexpr const char* REQUESTER_FILE = "DBImporter.php";
    static constexpr const char* TOKEN_FILE = "token.php";

    // A fresh random token: 64 lower-case hexadecimal characters (32 bytes of the system's
    // random source).
    static QString newToken();

    // The discoverer script as uploaded.
    static QByteArray discovererScript();
    // The text of token.php for `token` (hexadecimal text only; anything else gives "").
    static QByteArray discovererTokenFile(const QString& token);

    // The requester script filled with the installation's database connection, its folder
    // below the scan root ("" at the root) and the token its calls must carry. Empty, with
    // the reason in `error`, when the token is not a fresh one, the folder leaves the scan root
    // or a value can't be written.
    static QByteArray requesterScript(const SQLSettings& sql, const QString& installFolder, const QString& token,
                                      QString* error = nullptr);

    // The PrestaShop tables (named without prefix) that the import reads, the only ones the
    // requester serves.
    static QStringList importedTables();

    // A table prefix the requester accepts: letters, digits and "_" only, at most 64.
    static bool isValidPrefix(const QString& prefix);
    // A folder below the scan root: relative, no "." or ".." part, no backslash or NUL.
    static bool isValidInstallFolder(const QString& folder);
};
