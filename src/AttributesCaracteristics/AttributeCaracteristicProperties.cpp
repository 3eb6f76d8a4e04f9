/*
 * Reads a value document according to the type stored in its owner: a localized text, a number
 * with the owner's unit, or a colour kept as text. typeValueCaracteristique() makes that choice
 * and the other readers build on it. The rest gives the translated labels and the unit lists that
 * the property editors offer. Nothing here keeps state: each call works on the documents it is
 * given.
 */
#include "AttributeCaracteristicProperties.h"

#include "Document.h"
#include "LogUtils.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>

AttributeCaracteristicProperties::TypeValue AttributeCaracteristicProperties::typeValueCaracteristique(const Document* owner)
{
    if (!owner) {
        LOG_STREAM(4) << "doc_caract==0";
        return TYPE_TEXTE_VALUE;
    }
    bool ok = false;
    const int value = owner->value(TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt(&ok);
    // The number is not checked against the enum: a stored 7 comes back as TypeValue(7), so
    // callers need a default branch.
    return ok ? TypeValue(value) : TYPE_TEXTE_VALUE;
}

bool AttributeCaracteristicProperties::textCaracteristiqueLocalized(const Document*)
{
    return true;
}

QString AttributeCaracteristicProperties::getTextCaracteristique(const Document*, const Document* value)
{
    return value ? value->valueString(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE) : QString();
}

QString AttributeCaracteristicProperties::getTextExtraInfos(const Document* owner, const Document* value)
{
    const TypeValue type = typeValueCaracteristique(owner);
    // For a text type this same field is the value itself, not a caption beside it.
    if (type != TYPE_NUMERIC_VALUE && type != TYPE_MOTIF_COLOR_IMAGE)
        return QString();
    return getTextCaracteristique(owner, value);
}

void AttributeCaracteristicProperties::setTextCaracteristique(const Document*, Document* value, const QString& text)
{
    if (value)
        value->setValue(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, text);
}

QVariant AttributeCaracteristicProperties::valueCaracteristique(const Document* owner, const Document* value,
                                                                FormatValueCaracteristic format)
{
    // A null owner counts as TYPE_TEXTE_VALUE, so the numeric branch can use owner without testing
    // it.
    switch (typeValueCaracteristique(owner)) {
    // The format plays no part for texts: even VALUE_UNIT gives the localized text.
    case TYPE_TEXTE_VALUE:
        return value ? value->valueString(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE) : QString();
    case TYPE_NUMERIC_VALUE: {
        const QString unitText = owner->valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY);
        // Answered before the test on value, so the unit can be asked for with a null value.
        if (format == VALUE_UNIT)
            return unitText;
        // A missing value gives the integer -1 here, where the text and colour types give an empty
        // string.
        if (!value)
            return -1;
        const double number = value->value(TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble();
        if (format == VALUE_TYPED)
            return number;
        if (unitText.isEmpty())
            return QString::number(number, 'g', 6);
        // Six significant digits, without trailing zeros: 12.50 with the unit "cm" gives "12.5
        // cm", and 1234567 gives "1.23457e+06 cm".
        return QStringLiteral("%1 %2").arg(number, 0, 'g', 6).arg(unitText);
    }
    case TYPE_MOTIF_COLOR_IMAGE: {
        if (!value)
            return QString();
        const QString colorText = value->valueString(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE);
        if (format == VALUE_TYPED) {
            // A text that names no colour leaves the QColor invalid, so callers test isValid().
            QColor color;
            color.setNamedColor(colorText);
            return color;
        }
        return colorText;
    }
    // TYPE_CUSTOM_TEXT_VALUE ends here as well, since it has no predefined value to read.
    default:
        return QVariant();
    }
}

QString AttributeCaracteristicProperties::label(TypeValue type, TypeLabel kind)
{
    if (kind == LONG_LABEL) {
        switch (type) {
        case TYPE_MOTIF_COLOR_IMAGE:
            // Qt finds a translation by its exact source text. These strings serve as keys, so
            // changing one, even its spelling, loses its translation until the translation files
            // follow.
            return tr("Long label TYPE_MOTIF_COLOR_IMAGE");
        case TYPE_NUMERIC_VALUE:
            return tr("Long label TYPE_NUMERIC_VALUE");
        case TYPE_TEXTE_VALUE:
            return tr("Long label TYPE_TEXTE_VALUE");
        default:
            return QString();
        }
    }
    if (kind == LONG_DESCRIPTION) {
        switch (type) {
        case TYPE_MOTIF_COLOR_IMAGE:
            return tr("Long decription TYPE_MOTIF_COLOR_IMAGE");
        case TYPE_NUMERIC_VALUE:
            return tr("Long decription TYPE_NUMERIC_VALUE");
        case TYPE_TEXTE_VALUE:
            return tr("Long decription TYPE_TEXTE_VALUE");
        default:
            return QString();
        }
    }
    return QString();
}

QString AttributeCaracteristicProperties::label(TypeMeasure measure)
{
    switch (measure) {
    case MEASURE_CUSTOM:
        return tr("label Measure custom");
    case WEIGHT:
        return tr("label WEIGHT");
    case DISTANCE:
        return tr("label DISTANCE");
    case VOLUME:
        return tr("label VOLUME");
    case INFORMATIC_CAPACITY:
        return tr("label INFORMATIC_CAPACITY");
    case DURATION:
        return tr("label DURATION");
    }
    return QString();
}

QString AttributeCaracteristicProperties::defaultUnit(TypeMeasure measure)
{
    switch (measure) {
    case WEIGHT:
        return QStringLiteral("Kg");
    case DISTANCE:
        return QStringLiteral("cm");
    case VOLUME:
        return QStringLiteral("L");
    case INFORMATIC_CAPACITY:
        return QStringLiteral("Mo");
    case DURATION:
        return QStringLiteral("mn");
    // MEASURE_CUSTOM has no default: its unit is typed freely.
    default:
        return QString();
    }
}

QStringList AttributeCaracteristicProperties::unit(TypeMeasure measure)
{
    // Each list must contain the defaultUnit() of its measure, and no two units of a list may
    // differ by case alone: the numeric page identifies them by their lower-case form. In
    // DURATION, "mn" and "m" stay distinct that way.
    switch (measure) {
    case WEIGHT:
        return {QStringLiteral("g"), QStringLiteral("mg"), QStringLiteral("Kg"), QStringLiteral("T")};
    case DISTANCE:
        return {QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"), QStringLiteral("Km")};
    case VOLUME:
        return {QStringLiteral("L"), QStringLiteral("dL"), QStringLiteral("cL"), QStringLiteral("mL")};
    case INFORMATIC_CAPACITY:
        return {QStringLiteral("o"), QStringLiteral("Ko"), QStringLiteral("Mo"), QStringLiteral("Go"), QStringLiteral("To")};
    case DURATION:
        return {QStringLiteral("ms"), QStringLiteral("sec"), QStringLiteral("mn"), QStringLiteral("H"),
                QStringLiteral("d"),  QStringLiteral("m"),   QStringLiteral("y")};
    // The empty list is how the numeric page knows to show the free unit field instead of a
    // choice.
    default:
        return {};
    }
}

void AttributeCaracteristicProperties::fillComboBox(QComboBox* combo)
{
    // Cleared first, so a second call does not double the items. TYPE_CUSTOM_TEXT_VALUE is not
    // offered.
    combo->clear();
    for (TypeValue type : {TYPE_NUMERIC_VALUE, TYPE_TEXTE_VALUE, TYPE_MOTIF_COLOR_IMAGE})
        combo->addItem(QIcon(), label(type, LONG_LABEL), int(type));
}
