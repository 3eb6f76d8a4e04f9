#pragma once
// The storefront's look, one record per shop: twelve colours by key, five display switches,
// the products of a listing page and when the remaining stock shows. Stored as "shop_design"
// in the global settings (ModuleGlobalSerializableSettings) and given to the shop's server as
// the PHP constant SHOP_DESIGN (toVariant()). CustomizationPreset knows the default colour of
// each key and fills in the keys a record lacks.
//
// Keys are unique when colours come through addNewColor(); a list read from storage is taken as
// it stands: a key stored twice answers color() with its first item, while the constant map
// carries the last one.
//
//   ShopDesignCustomization design;            // the twelve defaults, every switch on
//   *design.color("CC_DOMINANT_COLOR") = Qt::red;
//   PhpCodeHelpers::writeConstant(&stream, "SHOP_DESIGN", design.toVariant(), QString());

#include "Serializable.h"
#include "SmartList.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

// One named colour of the design.
class ShopDesignCustomColor : public Serializable
{
public:
    ShopDesignCustomColor();
    ShopDesignCustomColor(const QString& key, const QColor& color);

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString key;
    QColor color;
};

class ShopDesignCustomization : public Serializable
{
public:
    // The twelve default colours in their fill-in order, every switch on, 24 products a page,
    // the stock never shown.
    ShopDesignCustomization();

    // Adds the colour unless the key is there (false, its colour kept). An invalid colour for
    // "CC_BG_LEVEL1" takes the record's "CC_COLOR_BACKGROUND" when there is one.
    bool addNewColor(const QString& key, const QColor& color);
    // The colour of the first item of that key (exact case), to read or change in place; null
    // when none.
    QColor* color(const QString& key);
    const QColor* color(const QString& key) const;
    // Adds every missing standard colour with its default; true when any was added.
    bool checkColors();
    // The colours ordered by key, greatest first (lessThanCustomColor); the list keeps its order.
    QList<QColor> listColors() const;
    // True when b's key is less than a's.
    static bool lessThanCustomColor(const ShopDesignCustomColor* a, const ShopDesignCustomColor* b);

    void sync() override;
    // The SHOP_DESIGN map: every colour key (the missing standard ones with their defaults, the
    // record itself unchanged) as CSS text, the input text colours "CC_INPUT_TEXT" and
    // "CC_INPUT_TEXT_PLACEHOLDER" (the dark text colour, the second at half opacity), the
    // switches and the two numbers.
    QVariant toVariant() const;

    bool displayTlmarketLogo = true;
    bool displayTlmarketName = true;
    bool displayFacetsBloc = true;
    bool displayFilteringBloc = true;
    bool cropImages = true;
    int productsPerPages = 24;
    // 0 never, -1 always, n > 0 from n products left.
    int limitDisplayRemainingStock = 0;
    SmartList<ShopDesignCustomColor> colors;
};
