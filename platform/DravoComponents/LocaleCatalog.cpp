/*
 * Serves languages and currencies from a JSON resource that is parsed once and kept for the life
 * of the process. The accessors and lookups all go through catalog(), whose first call does the
 * reading. Codes are put in one case while reading, lower for languages and upper for currencies,
 * so a lookup has only to convert its argument.
 */
#include "LocaleCatalog.h"

#include "LogUtils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const CATALOG_RESOURCE = ":/dravo_components/world_zones.json";

struct Catalog
{
    QList<LocaleCatalog::Language> languages;
    QList<LocaleCatalog::Currency> currencies;
};

Catalog readCatalog()
{
    Catalog catalog;
    QFile file(QString::fromLatin1(CATALOG_RESOURCE));
    if (!file.open(QIODevice::ReadOnly)) {
        // A failed open is logged and leaves both lists empty; as that result is kept too, the
        // file is not tried again.
        LOG_STREAM(2) << "cannot open the languages and currencies " << CATALOG_RESOURCE;
        return catalog;
    }
    // Malformed JSON gives an empty object and so empty lists; a missing field in an entry becomes
    // an empty string.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& value : root.value(QStringLiteral("languages")).toArray()) {
        const QJsonObject entry = value.toObject();
        catalog.languages.append({entry.value(QStringLiteral("code")).toString().toLower(),
                                  entry.value(QStringLiteral("name")).toString()});
    }
    for (const QJsonValue& value : root.value(QStringLiteral("currencies")).toArray()) {
        const QJsonObject entry = value.toObject();
        catalog.currencies.append({entry.value(QStringLiteral("code")).toString().toUpper(),
                                   entry.value(QStringLiteral("name")).toString(),
                                   entry.value(QStringLiteral("symbol")).toString()});
    }
    return catalog;
}

const Catalog& catalog()
{
    // C++ runs this initialisation once even when several threads arrive together, and the
    // constant data needs no lock afterwards.
    static const Catalog instance = readCatalog();
    return instance;
}

} // namespace

QList<LocaleCatalog::Language> LocaleCatalog::languages()
{
    return catalog().languages;
}

QList<LocaleCatalog::Currency> LocaleCatalog::currencies()
{
    return catalog().currencies;
}

QString LocaleCatalog::languageName(const QString& code)
{
    // Both region separators are cut: "pt_BR" becomes "pt_br", then "pt".
    const QString language = code.trimmed().toLower().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    for (const Language& entry : catalog().languages) {
        if (entry.code == language)
            return entry.name;
    }
    return QString();
}

LocaleCatalog::Currency LocaleCatalog::currency(const QString& code)
{
    const QString wanted = code.trimmed().toUpper();
    for (const Currency& entry : catalog().currencies) {
        if (entry.code == wanted)
            return entry;
    }
    return Currency();
}
