#pragma once
#include "Serializable.h"

#include <QCoreApplication>
#include <QStringList>

// A geographic zone: the whole world, countries or world regions, by their codes.
//
// Codes are stored as they were set; every read operation takes them without regard to case,
// so "FR" and "fr" name one country and give one key().
class DeliveryZoneIdentifier : public Serializable
{
    Q_DECLARE_TR_FUNCTIONS(DeliveryZoneIdentifier)
public:
    typedef int TypeZone;
    static constexpr TypeZone TYPE_ZONE_UNDEFINED = -1;
    static constexpr TypeZone TYPE_ZONE_ALL_WORLD = 1;
    static constexpr TypeZone TYPE_ZONE_COUNTRY = 2;
    static constexpr TypeZone TYPE_ZONE_MONDIAL_REGION = 3;

    // Between the type key and the codes in key().
    static const QString KEY_SEPARATOR;

    // The undefined zone: no type, no code.
    DeliveryZoneIdentifier();
    // One code, none when `code` is empty.
    DeliveryZoneIdentifier(TypeZone type, const QString& code);

    void sync() override;

    TypeZone typeZone() const { return mTypeZone; }
    void setTypeZone(const TypeZone& type) { mTypeZone = type; }
    // Stored as given.
    void setZoneCodes(const QStringList& codes) { mZoneCodes = codes; }
    // The codes lower-cased, in their order, empty entries skipped.
    QStringList zoneCodes() const;
    // The first of zoneCodes(), or the empty string.
    QString firstZoneCode() const;

    // The zone's identity: the type key, KEY_SEPARATOR, then the distinct lower-cased codes
    // sorted and joined by ",". Two zones are the same zone exactly when their keys are equal.
    QString key() const;
    // The whole world, or any other type with at least one code.
    bool isValid() const;
    // Whether `a` sorts before `b` when the most specific zones come first: countries, then
    // world regions, then the whole world. False for two zones of one type.
    static bool compareZoneByPriority(const DeliveryZoneIdentifier& a, const DeliveryZoneIdentifier& b);
    static bool compareZoneByPriority(const DeliveryZoneIdentifier* a, const DeliveryZoneIdentifier* b);
    // Whether this zone lies in `other`: always in the whole world; otherwise only a country
    // zone lies somewhere, by its first code, in a country zone listing it or a world-region
    // zone whose countries hold it.
    bool inZone(const DeliveryZoneIdentifier& other) const;

    // The countries of the zone, lower-cased: the codes of a country zone, the countries of
    // each region in turn for a world-region zone (duplicates kept), nothing for other types.
    QStringList toCountryList() const;
    // States are never part of a zone: always empty.
    QStringList toStateList() const { return QStringList(); }
    // The distinct world regions of the zone: its regions, or the region of each country
    // (an empty code for a country placed in none).
    QStringList mondialRegions() const;
    // The single entry of mondialRegions(), or the empty string.
    QString uniqueMondialRegion() const;

    // The names of the zone's countries or regions, or "All world" for the whole world.
    QStringList labels() const;
    // labels() on lines, cut after 15 with a last line "..."; "<Undefined zone>" when empty.
    QString friendlyLabel() const;

    static QString typeZoneToStringKey(TypeZone type);
    static QString typeZoneToString(TypeZone type);

private:
    TypeZone mTypeZone = TYPE_ZONE_UNDEFINED;
    QStringList mZoneCodes;
};
