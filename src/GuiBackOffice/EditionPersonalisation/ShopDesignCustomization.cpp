/*
 * Holds a storefront design as a list of keyed colours plus a few switches and numbers. sync()
 * passes each member to the persistence context under its stored name, and toVariant() exports the
 * design as a map of named values. A new design starts with the twelve default colours, put in by
 * CustomizationPreset; one whose list lacks some of them is completed by checkColors(), which
 * comes back to addNewColor() for each key.
 */
#include "ShopDesignCustomization.h"

#include "ColorUtils.h"
#include "CustomizationPreset.h"

#include <QMap>

#include <algorithm>

namespace {
// PERSIST_REGISTER_CLASS below spells the same name as a literal, so the two have to change
// together.
const char* const CUSTOM_COLOR_CLASS = "ShopDesignCustomColor";
}

PERSIST_REGISTER_CLASS(ShopDesignCustomColor, "ShopDesignCustomColor");

ShopDesignCustomColor::ShopDesignCustomColor()
    : Serializable(false)
{
}

ShopDesignCustomColor::ShopDesignCustomColor(const QString& key, const QColor& color)
    : Serializable(false), key(key), color(color)
{
}

Serializable* ShopDesignCustomColor::newInstance()
{
    return new ShopDesignCustomColor();
}

QString ShopDesignCustomColor::className() const
{
    return QLatin1String(CUSTOM_COLOR_CLASS);
}

QString ShopDesignCustomColor::classNameForInstMap() const
{
    return QLatin1String(CUSTOM_COLOR_CLASS);
}

const char* ShopDesignCustomColor::classNameLowLevel() const
{
    return CUSTOM_COLOR_CLASS;
}

void ShopDesignCustomColor::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("key"), key);
    SContext::syncMember<QColor>(context(), QStringLiteral("color"), color);
}

void ShopDesignCustomColor::copy(const Serializable* other)
{
    const auto* source = dynamic_cast<const ShopDesignCustomColor*>(other);
    // Null, an object of another class and the object itself are all left to the base class
    // copy().
    if (!source || source == this) {
        Serializable::copy(other);
        return;
    }
    Serializable::operator=(*source);
    key = source->key;
    color = source->color;
    clearSmartListParent();
}

ShopDesignCustomization::ShopDesignCustomization()
    : Serializable(false)
{
    CustomizationPreset::defaultPreset(*this);
}

bool ShopDesignCustomization::addNewColor(const QString& key, const QColor& color)
{
    QColor working = color;
    for (const ShopDesignCustomColor* item : colors) {
        // A key occurs once: if it is already there, its colour stays and the one passed in is
        // ignored.
        if (item->key == key)
            return false;
    }
    // Only CC_BG_LEVEL1 has this fallback: over a background of "#6b037e" it becomes "#6b037e"
    // too. Any other key given an invalid colour is stored with it, as is CC_BG_LEVEL1 when the
    // design has no background yet.
    if (!working.isValid() && key == QLatin1String(CustomizationPreset::CC_BG_LEVEL1)) {
        if (const QColor* background = this->color(QLatin1String(CustomizationPreset::CC_COLOR_BACKGROUND)))
            working = *background;
    }
    colors.append(new ShopDesignCustomColor(key, working));
    return true;
}

// The pointer leads into the list's own item, so writing through it changes the design. It dangles
// once that item is deleted, as defaultPreset() does with the whole list. Null for an absent key.
QColor* ShopDesignCustomization::color(const QString& key)
{
    for (ShopDesignCustomColor* item : colors) {
        if (item->key == key)
            return &item->color;
    }
    return nullptr;
}

const QColor* ShopDesignCustomization::color(const QString& key) const
{
    // The cast is harmless because the other overload only searches, and the result is const
    // again.
    return const_cast<ShopDesignCustomization*>(this)->color(key);
}

bool ShopDesignCustomization::checkColors()
{
    return CustomizationPreset::checkColors(*this);
}

bool ShopDesignCustomization::lessThanCustomColor(const ShopDesignCustomColor* a, const ShopDesignCustomColor* b)
{
    // The operands are swapped to sort by descending key: "CC_DOMINANT_COLOR" comes before
    // "CC_BG_LEVEL1".
    return b->key < a->key;
}

QList<QColor> ShopDesignCustomization::listColors() const
{
    // Sorts a separate list of pointers, so the design keeps its own colour order.
    QList<ShopDesignCustomColor*> sorted = colors.toList();
    std::sort(sorted.begin(), sorted.end(), lessThanCustomColor);
    QList<QColor> result;
    for (const ShopDesignCustomColor* item : sorted)
        result << item->color;
    return result;
}

void ShopDesignCustomization::sync()
{
    SContext::syncMember(context(), QStringLiteral("colors"), colors);
    SContext::syncMember<bool>(context(), QStringLiteral("display_tlmarket_logo"), displayTlmarketLogo);
    SContext::syncMember<bool>(context(), QStringLiteral("display_tlmarket_name"), displayTlmarketName);
    SContext::syncMember<bool>(context(), QStringLiteral("display_facets_bloc"), displayFacetsBloc);
    SContext::syncMember<bool>(context(), QStringLiteral("display_filtering_bloc"), displayFilteringBloc);
    SContext::syncMember<bool>(context(), QStringLiteral("crop_images"), cropImages);
    SContext::syncMember<int>(context(), QStringLiteral("products_per_pages"), productsPerPages);
    SContext::syncMember<int>(context(), QStringLiteral("limit_display_remaining_stock"), limitDisplayRemainingStock);
}

QVariant ShopDesignCustomization::toVariant() const
{
    // The missing colours are added to a copy: the export is complete while the design itself
    // stays unchanged.
    ShopDesignCustomization filled(*this);
    CustomizationPreset::checkColors(filled);

    QMap<QString, QVariant> map;
    for (const ShopDesignCustomColor* item : filled.colors)
        map.insert(item->key, ColorUtils::colorToCss(item->color));
    // The dereference relies on checkColors() above, which guarantees that this key is present.
    QColor text = *filled.color(QLatin1String(CustomizationPreset::CC_COLOR_TEXT_FONCEE));
    map.insert(QStringLiteral("CC_INPUT_TEXT"), ColorUtils::colorToCss(text));
    // The plain input colour must be in the map before this line, since the same variable becomes
    // the half-transparent placeholder colour. It is a copy, so CC_COLOR_TEXT_FONCEE keeps its
    // opacity.
    text.setAlphaF(0.5);
    map.insert(QStringLiteral("CC_INPUT_TEXT_PLACEHOLDER"), ColorUtils::colorToCss(text));

    map.insert(QStringLiteral("DISPLAY_TLMARKET_LOGO_AT_TOP_PAGE"), displayTlmarketLogo);
    map.insert(QStringLiteral("DISPLAY_TLMARKET_NAME_AT_TOP_PAGE"), displayTlmarketName);
    map.insert(QStringLiteral("DISPLAY_FACETS_BLOC"), displayFacetsBloc);
    map.insert(QStringLiteral("DISPLAY_FILTERING_BLOC"), displayFilteringBloc);
    map.insert(QStringLiteral("CROP_IMAGES"), cropImages);
    // The exported names differ from the stored ones: this number is "products_per_pages" in
    // sync().
    map.insert(QStringLiteral("IMAGES_PER_PAGE"), productsPerPages);
    map.insert(QStringLiteral("LIMIT_DISPLAY_REMAINING_STOCK"), limitDisplayRemainingStock);
    return map;
}
