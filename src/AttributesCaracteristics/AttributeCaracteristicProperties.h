#pragma once

class Document;

// Value types shared by characteristics and attribute groups.
class AttributeCaracteristicProperties
{
public:
    enum TypeValue {
        TYPE_MOTIF_COLOR_IMAGE = 1,
        TYPE_NUMERIC_VALUE = 2,
        TYPE_TEXTE_VALUE = 3,
        // The type under which a product's custom text value is stored.
        TYPE_CUSTOM_TEXT_VALUE = 4
    };

    // The document's value type ("feature_val_type"); TYPE_TEXTE_VALUE when the field holds
    // no number or there is no document.
    static TypeValue typeValueCaracteristique(const Document* doc);
};
