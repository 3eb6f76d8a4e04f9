#pragma once
#include <QString>

// Names and symbols of the units in which the shop's measures are shown.
class MetricSystemUtils
{
public:
    enum TypeMagnitude { MAGNITUDE_LENGTH = 0, MAGNITUDE_WEIGHT = 1, MAGNITUDE_VOLUME = 2 };
    enum MetricSystem { METRIC_SYSTEM = 0, IMPERIAL_SYSTEM = 1 };
    enum TypeDisplay { DISPLAY_SYMBOL = 0, DISPLAY_NAME = 1 };

    // The base unit of a magnitude in a system: its symbol ("kg") or its name ("kilogram").
    // Empty for values outside the enums.
    static QString symbol(int magnitude, int system, int display);
};
