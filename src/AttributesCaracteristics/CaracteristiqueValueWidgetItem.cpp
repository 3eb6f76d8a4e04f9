/*
 * Draws the tile of one value as an optional colour swatch followed by a text. How the value is
 * shown depends on the owner, reached through the view's main item, since the value type and the
 * unit belong to the owner and not to the value. The text is built by the static displayText(),
 * which the owner's tile also uses, so both show a value the same way.
 */
#include "CaracteristiqueValueWidgetItem.h"

#include "AttributeCaracteristicProperties.h"
#include "CaracteristiqueWidgetItem.h"
#include "ChildItemDocView.h"
#include "MainIconItem.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString NAME_FIELD = QStringLiteral("loc_name");
}

CaracteristiqueValueWidgetItem::CaracteristiqueValueWidgetItem(ChildItemDocView* view)
    : ChildIconItem(view)
{
    auto* layout = new QHBoxLayout(this);
    mSwatch = new QLabel(this);
    mSwatch->setFixedSize(24, 24);
    // Lets clicks on the swatch reach the tile underneath; the label does the same.
    mSwatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    mSwatch->hide();
    mLabel = new QLabel(this);
    mLabel->setWordWrap(true);
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mSwatch);
    layout->addWidget(mLabel, 1);
}

QString CaracteristiqueValueWidgetItem::displayText(const Document* owner, const Document* value)
{
    switch (AttributeCaracteristicProperties::typeValueCaracteristique(owner)) {
    case AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE: {
        const QString number =
            QString::number(value->value(TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble(), 'g', 6);
        const QString unit = owner->valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY);
        return unit.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, unit);
    }
    // A colour shares the text branch: only its caption is returned, and load() draws the colour
    // itself.
    case AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE:
    default:
        return value->valueString(NAME_FIELD);
    }
}

void CaracteristiqueValueWidgetItem::load()
{
    const Document* owner = childView() && childView()->mainItem() ? childView()->mainItem()->document() : nullptr;
    // Without an owner the value type is unknown, so the tile is left as it was.
    if (!owner)
        return;
    const bool colour = AttributeCaracteristicProperties::typeValueCaracteristique(owner)
                        == AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE;
    mSwatch->setVisible(colour);
    if (colour) {
        const QColor color(document()->valueString(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE));
        // An unreadable colour clears the style, so the swatch does not keep the colour of an
        // earlier load.
        mSwatch->setStyleSheet(color.isValid() ? QStringLiteral("background:%1;").arg(color.name()) : QString());
    }
    const QString text = displayText(owner, document());
    // The placeholder can only replace a missing text or caption, as a numeric value always gives
    // at least its number.
    mLabel->setText(text.isEmpty() ? CaracteristiqueWidgetItem::labelUnlabelledStringValue() : text);
}

QString CaracteristiqueValueWidgetItem::text() const
{
    return mLabel->text();
}
