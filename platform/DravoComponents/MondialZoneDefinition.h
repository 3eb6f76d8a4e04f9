#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The world regions, the countries and the states of the United States, Canada and Brazil.
//
// Built from Debian's iso-codes (ISO 3166-1 countries, ISO 3166-2 subdivisions) and the Unicode
// CLDR territory containment (unicode-cldr-core), converted at build time by
// tools/world_zones into the Qt resource ":/dravo_components/world_zones.json".
//
// Every country belongs to exactly one region: the members of the European Union (the CLDR
// grouping "EU") to CODE_EUROPA_UE, the other countries to the CLDR region that contains them:
//   region code       CLDR region
//   "europa_ue"       EU  (European Union)
//   "europa"          150 (Europe), less the Union's members
//   "north_america"   021 (Northern America)
//   "central_america" 013
//   "caribbean"       029
//   "south_america"   005
//   "africa"          002
//   "asia"            142
//   "oceania"         009 (Antarctica included, as in CLDR)
// Region codes never equal a country code. Country codes are ISO 3166-1 alpha-2 in lower case
// ("fr"); every operation takes codes without regard to case. Read once, on first use;
// thread-safe.
class MondialZoneDefinition
{
public:
    // The region of the European Union: a country qualifies for EU tax rates exactly when
    // mondialRegionFromCountry() returns this code.
    static const QString CODE_EUROPA_UE;

    // The region codes, in display order (the table above).
    static QStringList listeMondialRegion();
    // The translated name of a region; empty for an unknown code.
    static QString mondialRegionName(const QString& regionCode);
    // The countries of a region, sorted; empty for an unknown code.
    static QStringList countriesByRegion(const QString& regionCode);
    // The region of a country; empty for an unknown code (or a country CLDR places nowhere).
    static QString mondialRegionFromCountry(const QString& countryCode);
    // Every ISO 3166-1 country, sorted.
    static QStringList allCountryCodes();
    // The English name of a country (ISO 3166-1, its common name where it has one); empty for
    // an unknown code.
    static QString countryName(const QString& countryCode);

    // The ISO 3166-2 subdivisions of the country: their code without the country prefix
    // ("CA" for US-CA), in upper case, to their English name (QString values). The US map holds
    // the states, the District of Columbia and the outlying areas; Canada's its provinces and
    // territories; Brazil's its states and federal district.
    static QVariantMap statesUScodes();
    static QVariantMap statesCanadaCodes();
    static QVariantMap statesBrazilCodes();
};
