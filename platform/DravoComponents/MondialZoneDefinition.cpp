/*
 * Answers region, country and subdivision queries from one set of tables that the first query
 * builds out of a JSON resource. readZones() turns the containment tree into a country-to-region
 * map, then inverts it into sorted country lists per region. zones() keeps the result for the life
 * of the process, so the public methods are plain hash lookups. Country and region codes pass
 * through key() first, which is why the tables hold them in lower case.
 */
#include "MondialZoneDefinition.h"

#include "LogUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// Must equal the code of the first REGIONS entry: readZones() looks this value up to tell whether
// the Union got any countries.
const QString MondialZoneDefinition::CODE_EUROPA_UE = QStringLiteral("europa_ue");

namespace {

const char* const ZONES_RESOURCE = ":/dravo_components/world_zones.json";

// Ties a region code to the CLDR code that collect() expands. The order of the table settles
// overlaps: France is under both EU and 150, and gets europa_ue because that entry comes first.
struct Region
{
    const char* code;
    const char* cldr;
    // Source text marked for translation; mondialRegionName() translates it at each call, so a
    // language change needs no reload.
    const char* name;
};

// In display order; a country goes to the first region that holds it.
const Region REGIONS[] = {
    {"europa_ue", "EU", QT_TRANSLATE_NOOP("MondialZoneDefinition", "European Union")},
    {"europa", "150", QT_TRANSLATE_NOOP("MondialZoneDefinition", "Europe outside the European Union")},
    {"north_america", "021", QT_TRANSLATE_NOOP("MondialZoneDefinition", "North America")},
    {"central_america", "013", QT_TRANSLATE_NOOP("MondialZoneDefinition", "Central America")},
    {"caribbean", "029", QT_TRANSLATE_NOOP("MondialZoneDefinition", "Caribbean")},
    {"south_america", "005", QT_TRANSLATE_NOOP("MondialZoneDefinition", "South America")},
    {"africa", "002", QT_TRANSLATE_NOOP("MondialZoneDefinition", "Africa")},
    {"asia", "142", QT_TRANSLATE_NOOP("MondialZoneDefinition", "Asia")},
    {"oceania", "009", QT_TRANSLATE_NOOP("MondialZoneDefinition", "Oceania")},
};

struct Zones
{
    QStringList regions;
    QHash<QString, QString> names;             // region code -> untranslated name
    QHash<QString, QStringList> byRegion;      // region code -> sorted countries
    QHash<QString, QString> regionOfCountry;   // country -> region code
    QStringList countries;
    QHash<QString, QString> countryNames;      // country -> English name
    // Keyed in upper case as the getters ask for it, unlike the country codes.
    QHash<QString, QVariantMap> subdivisions;  // "US", "CA", "BR"
};

// The countries under a CLDR code, through its sub-regions.
void collect(const QJsonObject& containment, const QJsonObject& groupings, const QString& code,
             QSet<QString>& countries, int depth = 0)
{
    const QJsonArray members = containment.contains(code) ? containment.value(code).toArray()
                                                          : groupings.value(code).toArray();
    // A code without members counts as a country. The depth limit ends a cycle in the data; a
    // group code inserted that way, or one that is missing from the data, is dropped later because
    // it is not a known country.
    if (members.isEmpty() || depth > 8) {
        countries.insert(code);
        return;
    }
    for (const QJsonValue& member : members)
        collect(containment, groupings, member.toString(), countries, depth + 1);
}

Zones readZones()
{
    Zones zones;
    for (const Region& region : REGIONS) {
        zones.regions << QString::fromLatin1(region.code);
        zones.names.insert(QString::fromLatin1(region.code), QString::fromLatin1(region.name));
    }
    QFile file(QString::fromLatin1(ZONES_RESOURCE));
    // Without the resource the region codes and names still work and every country lookup is
    // empty. That state lasts, as zones() reads only once.
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_STREAM(2) << "cannot open the world zones " << ZONES_RESOURCE;
        return zones;
    }
    // Malformed JSON gives an empty object, so the loops below do nothing and the final check logs
    // it.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& value : root.value(QStringLiteral("countries")).toArray()) {
        const QJsonObject country = value.toObject();
        const QString code = country.value(QStringLiteral("code")).toString().toLower();
        zones.countries << code;
        zones.countryNames.insert(code, country.value(QStringLiteral("name")).toString());
    }
    zones.countries.sort();

    const QJsonObject containment = root.value(QStringLiteral("containment")).toObject();
    const QJsonObject groupings = root.value(QStringLiteral("groupings")).toObject();
    const QSet<QString> known(zones.countries.begin(), zones.countries.end());
    for (const Region& region : REGIONS) {
        QSet<QString> members;
        collect(containment, groupings, QString::fromLatin1(region.cldr), members);
        for (const QString& member : qAsConst(members)) {
            const QString country = member.toLower();
            if (known.contains(country) && !zones.regionOfCountry.contains(country))
                zones.regionOfCountry.insert(country, QString::fromLatin1(region.code));
        }
    }
    // Walking the sorted country list leaves each byRegion list sorted as well, though the QSet
    // above has no order. A country without a region stays in countries but joins no list.
    for (const QString& country : qAsConst(zones.countries)) {
        const QString region = zones.regionOfCountry.value(country);
        if (!region.isEmpty())
            zones.byRegion[region] << country;
    }

    const QJsonObject subdivisions = root.value(QStringLiteral("subdivisions")).toObject();
    for (auto it = subdivisions.begin(); it != subdivisions.end(); ++it) {
        QVariantMap& states = zones.subdivisions[it.key()];
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject state = value.toObject();
            states.insert(state.value(QStringLiteral("code")).toString(),
                          state.value(QStringLiteral("name")).toString());
        }
    }
    if (zones.countries.isEmpty() || zones.byRegion.value(MondialZoneDefinition::CODE_EUROPA_UE).isEmpty())
        LOG_STREAM(2) << "incomplete world zones " << ZONES_RESOURCE;
    return zones;
}

const Zones& zones()
{
    // Initialised once even when several threads arrive together, and constant afterwards, so
    // readers need no lock.
    static const Zones instance = readZones();
    return instance;
}

QString key(const QString& code)
{
    // Also drops outer blanks: " FR " becomes "fr".
    return code.trimmed().toLower();
}

} // namespace

QStringList MondialZoneDefinition::listeMondialRegion()
{
    return zones().regions;
}

QString MondialZoneDefinition::mondialRegionName(const QString& regionCode)
{
    const QString name = zones().names.value(key(regionCode));
    if (name.isEmpty())
        return QString();
    // Context and text must match those given to QT_TRANSLATE_NOOP, or no translation would be
    // found.
    return QCoreApplication::translate("MondialZoneDefinition", name.toLatin1().constData());
}

QStringList MondialZoneDefinition::countriesByRegion(const QString& regionCode)
{
    return zones().byRegion.value(key(regionCode));
}

QString MondialZoneDefinition::mondialRegionFromCountry(const QString& countryCode)
{
    return zones().regionOfCountry.value(key(countryCode));
}

QStringList MondialZoneDefinition::allCountryCodes()
{
    return zones().countries;
}

QString MondialZoneDefinition::countryName(const QString& countryCode)
{
    return zones().countryNames.value(key(countryCode));
}

QVariantMap MondialZoneDefinition::statesUScodes()
{
    return zones().subdivisions.value(QStringLiteral("US"));
}

QVariantMap MondialZoneDefinition::statesCanadaCodes()
{
    return zones().subdivisions.value(QStringLiteral("CA"));
}

QVariantMap MondialZoneDefinition::statesBrazilCodes()
{
    return zones().subdivisions.value(QStringLiteral("BR"));
}
