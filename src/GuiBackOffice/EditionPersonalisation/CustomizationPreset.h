#pragma once
// The colour knowledge of the storefront design (ShopDesignCustomization): the default colour
// of each of the twelve keys, the rule that fills in the keys a design lacks, and the seven
// ready-made presets (0 the defaults, 1 to 5 built from a dominant colour, 6 a fixed palette)
// that the design page offers. Every preset is a whole design: the colours and the settings of
// a new design.

#include "ShopDesignCustomization.h"

#include <QColor>
#include <QStringList>

class CustomizationPreset
{
public:
    static const char* const CC_DOMINANT_COLOR;
    static const char* const CC_DOMINANT_COLOR_DARK;
    static const char* const CC_DOMINANT_COLOR_INVERSE;
    static const char* const CC_COLOR_BACKGROUND;
    static const char* const CC_BG_LEVEL1;
    static const char* const CC_BG_LEVEL2;
    static const char* const CC_BG_LEVEL3;
    static const char* const CC_BORDER_MAIN_BLOC;
    static const char* const CC_BORDER_SUB_BLOC;
    static const char* const CC_COLOR_TEXT_CLAIR;
    static const char* const CC_COLOR_TEXT_MEDIUM;
    static const char* const CC_COLOR_TEXT_FONCEE;
    // The presets are numbered 0 to PRESET_COUNT - 1; matchPreset() answers PRESET_COUNT for none.
    static const int PRESET_COUNT = 7;

    // The twelve keys in their fill-in order (the order of a new design's colours).
    static QStringList standardKeys();
    // The default colour of a standard key; invalid for CC_BG_LEVEL1 (it takes the design's
    // background) and for any other key.
    static QColor defaultColor(const QString& key);

    // Adds each missing standard key, in fill-in order, with its default (CC_BG_LEVEL1 with the
    // design's background); present keys keep their colour and place. True when any was added.
    static bool checkColors(ShopDesignCustomization& design);
    // Replaces the colours by the twelve defaults; the switches and numbers are kept.
    static void defaultPreset(ShopDesignCustomization& design);
    static ShopDesignCustomization generatePresetFromDominantColor(const QColor& dominant);
    static ShopDesignCustomization pinkyPalette();
    // The preset of that index; a new design for 0 and any index outside 1 to 6.
    static ShopDesignCustomization preset(int index);
    // The first preset equal to the design in every stored member, or PRESET_COUNT.
    static int matchPreset(const ShopDesignCustomization& design);
};
