#pragma once
#include "Serializable.h"

#include <QStringList>

// A geographic zone: the whole world, countries or world regions, by their codes.
class DeliveryZoneIdentifier : public Serializable
{
public:
    typedef int TypeZone;
    static const TypeZone TYPE_ZONE_UNDEFINED = -1;
    static const TypeZone TYPE_ZONE_ALL_WORLD = 1;
    static const TypeZone TYPE_ZONE_COUNTRY = 2;
    static const TypeZone TYPE_ZONE_MONDIAL_REGION = 3;

    // The undefined zone: no type, no code.
    DeliveryZoneIdentifier();
    // One code, none when `code` is empty.
    DeliveryZoneIdentifier(TypeZone type, const QString& code);

    void sync() override;

    TypeZone typeZone() const { return mTypeZone; }
    void setTypeZone(const TypeZone& type) { mTypeZone = type; }
    // Stored as given.
    void setZoneCodes(const QStringList& codes) { mZoneCodes = codes; }
    // The codes lower-cased, empty entries skipped.
    QStringList zoneCodes() const;
    // The first of zoneCodes(), or the empty string.
    QString firstZoneCode() const;
    // The countries of the zone, lower-cased: every country for the whole world, the countries
    // of each region for world regions, the codes themselves for countries.
    QStringList toCountryList() const;
    // The whole world, or any other type with at least one code.
    bool isValid() const;

private:
    TypeZone mTypeZone = TYPE_ZONE_UNDEFINED;
    QStringList mZoneCodes;
};
