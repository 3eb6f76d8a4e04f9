/*
 * Looks up the symbol or English name of a unit in a fixed table; unknown arguments give an empty
 * string.
 */
#include "MetricSystemUtils.h"

namespace {

struct UnitTexts
{
    const char* symbol;
    const char* name;
};

// By magnitude, then system.
const UnitTexts UNITS[3][2] = {
    {{"cm", "centimetre"}, {"in", "inch"}},
    {{"kg", "kilogram"}, {"lb", "pound"}},
    {{"l", "litre"}, {"gal", "gallon"}},
};

} // namespace

QString MetricSystemUtils::symbol(int magnitude, int system, int display)
{
    if (magnitude < MAGNITUDE_LENGTH || magnitude > MAGNITUDE_VOLUME || system < METRIC_SYSTEM
        || system > IMPERIAL_SYSTEM)
        return QString();
    // Both arguments index the table directly, so its order must follow the constants' values; the
    // test above keeps them in range.
    const UnitTexts& unit = UNITS[magnitude][system];
    if (display == DISPLAY_SYMBOL)
        return QString::fromLatin1(unit.symbol);
    if (display == DISPLAY_NAME)
        return QString::fromLatin1(unit.name);
    return QString();
}
