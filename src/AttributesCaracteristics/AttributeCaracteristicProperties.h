#pragma once
#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

class Document;
class QComboBox;

// Value types, measures and units shared by characteristics and attribute groups, and the
// one display form of their values. The owner is a characteristic or an attribute group,
// the value one of its values or attributes.
class AttributeCaracteristicProperties
{
    Q_DECLARE_TR_FUNCTIONS(AttributeCaracteristicProperties)
public:
    enum TypeValue {
        TYPE_MOTIF_COLOR_IMAGE = 1,
        TYPE_NUMERIC_VALUE = 2,
        TYPE_TEXTE_VALUE = 3,
        // No predefined values: each product types its own text (characteristics only).
        TYPE_CUSTOM_TEXT_VALUE = 4
    };
    enum TypeMeasure { MEASURE_CUSTOM = 1, WEIGHT = 2, DISTANCE = 3, VOLUME = 4, INFORMATIC_CAPACITY = 5, DURATION = 6 };
    enum TypeLabel { LONG_DESCRIPTION = 0, LONG_LABEL = 1 };
    enum FormatValueCaracteristic { VALUE_DISPLAY = 0, VALUE_DISPLAY_LIST = 1, VALUE_TYPED = 2, VALUE_UNIT = 3 };

    // The owner's value type ("feature_val_type"); TYPE_TEXTE_VALUE when the field holds
    // no number or there is no owner.
    static TypeValue typeValueCaracteristique(const Document* owner);
    static bool textCaracteristiqueLocalized(const Document* owner);

    // The value's localized text, whatever the type.
    static QString getTextCaracteristique(const Document* owner, const Document* value);
    // The optional caption of a number or a colour; empty for other types.
    static QString getTextExtraInfos(const Document* owner, const Document* value);
    static void setTextCaracteristique(const Document* owner, Document* value, const QString& text);

    // The value in `format`: its display text, its typed value (a number or a QColor) or the
    // owner's unit. `value` may be null. Invalid for a type outside 1 to 3.
    static QVariant valueCaracteristique(const Document* owner, const Document* value, FormatValueCaracteristic format);

    static QString label(TypeValue type, TypeLabel kind);
    static QString label(TypeMeasure measure);
    static QString defaultUnit(TypeMeasure measure);
    // The units of a measure in the order offered.
    static QStringList unit(TypeMeasure measure);

    // Numeric, text and colour, each with its long label and its type as item data.
    static void fillComboBox(QComboBox* combo);
};
