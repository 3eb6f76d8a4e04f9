/*
 * Builds the default colours and the presets of a design, and finds which preset a design equals.
 * The builders share one pattern: empty the colour list, append the colours that are particular to
 * the preset, then let checkColors() fill in whatever standard key is still absent. The work is
 * mutual with ShopDesignCustomization, whose constructor calls defaultPreset() and whose
 * addNewColor() does the adding for checkColors().
 */
#include "CustomizationPreset.h"

#include <QStringList>

const char* const CustomizationPreset::CC_DOMINANT_COLOR = "CC_DOMINANT_COLOR";
const char* const CustomizationPreset::CC_DOMINANT_COLOR_DARK = "CC_DOMINANT_COLOR_DARK";
const char* const CustomizationPreset::CC_DOMINANT_COLOR_INVERSE = "CC_DOMINANT_COLOR_INVERSE";
const char* const CustomizationPreset::CC_COLOR_BACKGROUND = "CC_COLOR_BACKGROUND";
const char* const CustomizationPreset::CC_BG_LEVEL1 = "CC_BG_LEVEL1";
const char* const CustomizationPreset::CC_BG_LEVEL2 = "CC_BG_LEVEL2";
const char* const CustomizationPreset::CC_BG_LEVEL3 = "CC_BG_LEVEL3";
const char* const CustomizationPreset::CC_BORDER_MAIN_BLOC = "CC_BORDER_MAIN_BLOC";
const char* const CustomizationPreset::CC_BORDER_SUB_BLOC = "CC_BORDER_SUB_BLOC";
const char* const CustomizationPreset::CC_COLOR_TEXT_CLAIR = "CC_COLOR_TEXT_CLAIR";
const char* const CustomizationPreset::CC_COLOR_TEXT_MEDIUM = "CC_COLOR_TEXT_MEDIUM";
const char* const CustomizationPreset::CC_COLOR_TEXT_FONCEE = "CC_COLOR_TEXT_FONCEE";

namespace {

QColor namedColor(const char* text)
{
    QColor color;
    color.setNamedColor(QLatin1String(text));
    return color;
}

// Empties a design's colour list (its items deleted).
void clearColors(ShopDesignCustomization& design)
{
    design.colors.clear();
}

// Appends without looking for the key, unlike addNewColor(), so the list must not hold it yet:
// color() returns the first match and would never reach a second entry.
void appendColor(ShopDesignCustomization& design, const char* key, const QColor& color)
{
    design.colors.append(new ShopDesignCustomColor(QLatin1String(key), color));
}

} // namespace

QStringList CustomizationPreset::standardKeys()
{
    QStringList keys;
    // CC_COLOR_BACKGROUND has to come before CC_BG_LEVEL1: addNewColor() copies the background
    // already in the list, and with the order reversed a design lacking both would store an
    // invalid colour for CC_BG_LEVEL1.
    for (const char* key : {CC_DOMINANT_COLOR, CC_DOMINANT_COLOR_DARK, CC_DOMINANT_COLOR_INVERSE, CC_COLOR_BACKGROUND,
                            CC_BG_LEVEL1, CC_BG_LEVEL2, CC_BG_LEVEL3, CC_BORDER_MAIN_BLOC, CC_BORDER_SUB_BLOC,
                            CC_COLOR_TEXT_CLAIR, CC_COLOR_TEXT_MEDIUM, CC_COLOR_TEXT_FONCEE})
        keys << QLatin1String(key);
    return keys;
}

QColor CustomizationPreset::defaultColor(const QString& key)
{
    if (key == QLatin1String(CC_DOMINANT_COLOR))
        return namedColor("#f97320");
    if (key == QLatin1String(CC_DOMINANT_COLOR_DARK))
        return namedColor("#db621d");
    if (key == QLatin1String(CC_DOMINANT_COLOR_INVERSE) || key == QLatin1String(CC_COLOR_BACKGROUND))
        return QColor(Qt::white);
    if (key == QLatin1String(CC_BG_LEVEL2))
        return namedColor("#F6F6F6");
    if (key == QLatin1String(CC_BG_LEVEL3))
        return namedColor("#ebebeb");
    if (key == QLatin1String(CC_BORDER_MAIN_BLOC))
        return namedColor("#adadad");
    if (key == QLatin1String(CC_BORDER_SUB_BLOC))
        return namedColor("#d9d9d9");
    if (key == QLatin1String(CC_COLOR_TEXT_CLAIR))
        return namedColor("#989898");
    if (key == QLatin1String(CC_COLOR_TEXT_MEDIUM))
        return namedColor("#65737e");
    if (key == QLatin1String(CC_COLOR_TEXT_FONCEE))
        return namedColor("#5b5b61");
    // CC_BG_LEVEL1 has no branch above and ends here on purpose: the invalid colour is what makes
    // addNewColor() take the background instead.
    return QColor();
}

bool CustomizationPreset::checkColors(ShopDesignCustomization& design)
{
    bool added = false;
    for (const QString& key : standardKeys())
        added = design.addNewColor(key, defaultColor(key)) || added;
    return added;
}

// Runs inside the constructor of ShopDesignCustomization, so neither this method nor checkColors()
// may create such an object: that would recurse without end.
void CustomizationPreset::defaultPreset(ShopDesignCustomization& design)
{
    clearColors(design);
    checkColors(design);
}

ShopDesignCustomization CustomizationPreset::generatePresetFromDominantColor(const QColor& dominant)
{
    ShopDesignCustomization design;
    // A new design already holds the twelve defaults. Without this clearing, the colours appended
    // below would be duplicates hidden behind them.
    clearColors(design);
    appendColor(design, CC_DOMINANT_COLOR, dominant);
    appendColor(design, CC_DOMINANT_COLOR_INVERSE, QColor(Qt::white));
    // darker(150) divides the HSV value by 1.5 and keeps the hue: "#2ecc71" has value 204, so its
    // dark variant has 136.
    appendColor(design, CC_DOMINANT_COLOR_DARK, dominant.darker(150));
    // Adds the nine other keys; CC_BG_LEVEL1 comes out white here, copied from the default
    // background.
    checkColors(design);
    return design;
}

ShopDesignCustomization CustomizationPreset::pinkyPalette()
{
    ShopDesignCustomization design;
    clearColors(design);
    appendColor(design, CC_DOMINANT_COLOR, namedColor("#fd5325"));
    appendColor(design, CC_DOMINANT_COLOR_DARK, namedColor("#921f18"));
    appendColor(design, CC_DOMINANT_COLOR_INVERSE, namedColor("#eeffff"));
    appendColor(design, CC_COLOR_BACKGROUND, namedColor("#6b037e"));
    appendColor(design, CC_BG_LEVEL1, namedColor("#6b037e"));
    appendColor(design, CC_BG_LEVEL2, namedColor("#d360fd"));
    appendColor(design, CC_BG_LEVEL3, namedColor("#ee62fc"));
    appendColor(design, CC_BORDER_MAIN_BLOC, namedColor("#facbef"));
    appendColor(design, CC_BORDER_SUB_BLOC, namedColor("#f2cffe"));
    appendColor(design, CC_COLOR_TEXT_CLAIR, namedColor("#fdefff"));
    appendColor(design, CC_COLOR_TEXT_MEDIUM, namedColor("#ffffff"));
    appendColor(design, CC_COLOR_TEXT_FONCEE, namedColor("#ebfaff"));
    // All twelve keys are listed above, so this adds nothing unless a standard key is added later.
    checkColors(design);
    return design;
}

ShopDesignCustomization CustomizationPreset::preset(int index)
{
    static const char* const DOMINANTS[] = {"#2ecc71", "#2980b9", "#34495e", "#f39c12", "#c0392b"};
    // The table starts at 0 and the presets built from it at 1: index 1 takes "#2ecc71", index 5
    // "#c0392b".
    if (index >= 1 && index <= 5)
        return generatePresetFromDominantColor(namedColor(DOMINANTS[index - 1]));
    if (index == 6)
        return pinkyPalette();
    return ShopDesignCustomization();
}

int CustomizationPreset::matchPreset(const ShopDesignCustomization& design)
{
    // The lowest matching index wins. The answer for no match, 7, must be tested before it goes to
    // preset(), which would return the defaults for it.
    for (int index = 0; index < PRESET_COUNT; ++index) {
        const ShopDesignCustomization candidate = preset(index);
        if (candidate.equals(&design))
            return index;
    }
    return PRESET_COUNT;
}
