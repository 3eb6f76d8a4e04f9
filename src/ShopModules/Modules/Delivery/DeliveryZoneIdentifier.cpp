/*
 * Describes a delivery zone as a type with a list of codes, and works out its key, its rank among
 * other zones, its countries and its label. The type decides how the codes are read: as countries,
 * as world regions, or not at all for the whole world. Comparisons go through zoneCodes(), which
 * normalizes the stored codes, and MondialZoneDefinition translates between regions and countries.
 * key() is the identity by which a grid finds the cell of a zone.
 */
#include "DeliveryZoneIdentifier.h"

#include "CountryChooserDialog.h"
#include "MondialZoneDefinition.h"

const QString DeliveryZoneIdentifier::KEY_SEPARATOR = QStringLiteral(":");

namespace {

// Lines of friendlyLabel() shown before the "..." line.
const int FRIENDLY_LABEL_MAX_LINES = 15;

} // namespace

DeliveryZoneIdentifier::DeliveryZoneIdentifier()
    : Serializable(false)
{
}

DeliveryZoneIdentifier::DeliveryZoneIdentifier(TypeZone type, const QString& code)
    : Serializable(false)
    , mTypeZone(type)
{
    // An empty code is not stored, so a zone built from a type alone has an empty list.
    if (!code.isEmpty())
        mZoneCodes.append(code);
}

void DeliveryZoneIdentifier::sync()
{
    SContext::syncMember<QStringList>(context(), QStringLiteral("codes"), mZoneCodes);
    SContext::syncMember<int>(context(), QStringLiteral("type"), mTypeZone);
}

QStringList DeliveryZoneIdentifier::zoneCodes() const
{
    // The stored codes keep their case; FR, an empty code and be are returned as fr, be. Repeated
    // codes stay in the list, so key() removes them itself.
    QStringList codes;
    for (const QString& code : mZoneCodes) {
        if (!code.isEmpty())
            codes.append(code.toLower());
    }
    return codes;
}

QString DeliveryZoneIdentifier::firstZoneCode() const
{
    const QStringList codes = zoneCodes();
    return codes.isEmpty() ? QString() : codes.first();
}

QString DeliveryZoneIdentifier::key() const
{
    QStringList codes = zoneCodes();
    // Lower-cased, sorted and without repeats, the same set of codes gives the same key: a country
    // zone with FR, be and fr has the key "country:be,fr", and the whole world without codes has
    // "*:".
    codes.removeDuplicates();
    codes.sort(Qt::CaseSensitive);
    return typeZoneToStringKey(mTypeZone) + KEY_SEPARATOR + codes.join(QLatin1Char(','));
}

bool DeliveryZoneIdentifier::isValid() const
{
    // The whole world needs no code; another type needs at least one that is not empty.
    return mTypeZone == TYPE_ZONE_ALL_WORLD || !zoneCodes().isEmpty();
}

bool DeliveryZoneIdentifier::compareZoneByPriority(const DeliveryZoneIdentifier& a, const DeliveryZoneIdentifier& b)
{
    // Zones of the same type must not come before each other, nor a zone before itself:
    // std::stable_sort requires a strict ordering.
    if (a.mTypeZone == b.mTypeZone)
        return false;
    return b.mTypeZone == TYPE_ZONE_ALL_WORLD
            || (a.mTypeZone == TYPE_ZONE_COUNTRY && b.mTypeZone == TYPE_ZONE_MONDIAL_REGION);
}

bool DeliveryZoneIdentifier::compareZoneByPriority(const DeliveryZoneIdentifier* a, const DeliveryZoneIdentifier* b)
{
    // When either pointer is null, neither zone comes first.
    return a && b && compareZoneByPriority(*a, *b);
}

bool DeliveryZoneIdentifier::inZone(const DeliveryZoneIdentifier& other) const
{
    if (other.mTypeZone == TYPE_ZONE_ALL_WORLD)
        return true;
    // From here on only a country can match, so a region is in the whole world but not in another
    // region.
    if (mTypeZone != TYPE_ZONE_COUNTRY)
        return false;
    // Only the first code stands for this zone: with fr and be, fr alone is looked for.
    const QString country = firstZoneCode();
    if (country.isEmpty())
        return false;
    if (other.mTypeZone == TYPE_ZONE_COUNTRY)
        return other.zoneCodes().contains(country);
    if (other.mTypeZone == TYPE_ZONE_MONDIAL_REGION) {
        for (const QString& region : other.zoneCodes()) {
            // The country is lower-cased but the region's list need not be, so case is ignored.
            if (MondialZoneDefinition::countriesByRegion(region).contains(country, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

QStringList DeliveryZoneIdentifier::toCountryList() const
{
    if (mTypeZone == TYPE_ZONE_COUNTRY)
        return zoneCodes();
    // The whole world leaves this list empty, so a caller has to recognize it by its type.
    // Countries repeated across regions are not removed here.
    QStringList countries;
    if (mTypeZone == TYPE_ZONE_MONDIAL_REGION) {
        for (const QString& region : zoneCodes()) {
            for (const QString& country : MondialZoneDefinition::countriesByRegion(region))
                countries.append(country.toLower());
        }
    }
    return countries;
}

QStringList DeliveryZoneIdentifier::mondialRegions() const
{
    QStringList regions;
    if (mTypeZone == TYPE_ZONE_COUNTRY) {
        for (const QString& country : zoneCodes())
            regions.append(MondialZoneDefinition::mondialRegionFromCountry(country));
    } else if (mTypeZone == TYPE_ZONE_MONDIAL_REGION)
        regions = zoneCodes();
    // Several countries of one region count once, which lets uniqueMondialRegion() count regions
    // rather than countries.
    regions.removeDuplicates();
    return regions;
}

QString DeliveryZoneIdentifier::uniqueMondialRegion() const
{
    const QStringList regions = mondialRegions();
    // No region and several regions both give an empty string.
    return regions.size() == 1 ? regions.first() : QString();
}

QStringList DeliveryZoneIdentifier::labels() const
{
    QStringList labels;
    if (mTypeZone == TYPE_ZONE_ALL_WORLD)
        labels.append(typeZoneToString(TYPE_ZONE_ALL_WORLD));
    else if (mTypeZone == TYPE_ZONE_COUNTRY) {
        // This reads the stored codes rather than zoneCodes(), so the name look-up gets them in
        // their own case.
        for (const QString& code : mZoneCodes) {
            if (!code.isEmpty())
                labels.append(CountryChooserDialog::countryName(code));
        }
    } else if (mTypeZone == TYPE_ZONE_MONDIAL_REGION) {
        for (const QString& code : mZoneCodes) {
            if (!code.isEmpty())
                labels.append(MondialZoneDefinition::mondialRegionName(code));
        }
    }
    return labels;
}

QString DeliveryZoneIdentifier::friendlyLabel() const
{
    QStringList lines = labels();
    // 15 labels are shown whole; 20 become the first 15 and the "..." line.
    if (lines.size() > FRIENDLY_LABEL_MAX_LINES) {
        lines = lines.mid(0, FRIENDLY_LABEL_MAX_LINES);
        lines.append(QStringLiteral("..."));
    }
    const QString text = lines.join(QLatin1Char('\n'));
    // A country or region zone without codes ends up here, so the label is not blank.
    if (text.isEmpty())
        return QLatin1Char('<') + tr("Undefined zone") + QLatin1Char('>');
    return text;
}

// These words are part of key(), so they are not translated: a key must not change with the
// language. They must also stay distinct, or a country and a region with the same code would share
// a key.
QString DeliveryZoneIdentifier::typeZoneToStringKey(TypeZone type)
{
    switch (type) {
    case TYPE_ZONE_ALL_WORLD:
        return QStringLiteral("*");
    case TYPE_ZONE_COUNTRY:
        return QStringLiteral("country");
    case TYPE_ZONE_MONDIAL_REGION:
        return QStringLiteral("mondial_region");
    default:
        // An unknown type leaves the first part of the key empty, as in ":fr".
        return QString();
    }
}

// The translated text is for display; labels() uses it for the whole world, which has no code to
// name. An unknown type gives an empty string.
QString DeliveryZoneIdentifier::typeZoneToString(TypeZone type)
{
    switch (type) {
    case TYPE_ZONE_ALL_WORLD:
        return tr("All world");
    case TYPE_ZONE_COUNTRY:
        return tr("Type country");
    case TYPE_ZONE_MONDIAL_REGION:
        return tr("Type mondial region");
    default:
        return QString();
    }
}
