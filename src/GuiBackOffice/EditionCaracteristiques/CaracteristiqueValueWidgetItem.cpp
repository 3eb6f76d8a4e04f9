/*
 * Draws one value's tile from two documents: the value itself and its owner, which is reached
 * through the child view's main item. The owner decides the kind of value. load() shows a swatch
 * for a colour and fills the label from summary(), which gives text and numbers their display
 * value and any kind its caption.
 */
#include "CaracteristiqueValueWidgetItem.h"

#include "AttributeCaracteristicProperties.h"
#include "CaracteristiqueWidgetItem.h"
#include "ChildItemDocView.h"
#include "DrawUtils.h"
#include "MainIconItem.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

CaracteristiqueValueWidgetItem::CaracteristiqueValueWidgetItem(ChildItemDocView* view)
    : ChildIconItem(view)
{
    auto* layout = new QVBoxLayout(this);
    mSwatch = new QLabel(this);
    // Mouse events pass through the swatch and the label to the tile underneath.
    mSwatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    mSwatch->hide();
    mLabel = new QLabel(this);
    mLabel->setWordWrap(true);
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mSwatch);
    layout->addWidget(mLabel, 1);
    setMinimumWidth(200);
}

QString CaracteristiqueValueWidgetItem::summary(const Document* owner, const Document* value)
{
    using Props = AttributeCaracteristicProperties;
    QString html;
    const Props::TypeValue type = Props::typeValueCaracteristique(owner);
    // Other kinds print no value here, so a colour contributes only its caption.
    if (type == Props::TYPE_TEXTE_VALUE || type == Props::TYPE_NUMERIC_VALUE) {
        const QString display = Props::valueCaracteristique(owner, value, Props::VALUE_DISPLAY).toString();
        html = display.isEmpty() ? CaracteristiqueWidgetItem::unlabelledMark()
                                 : QStringLiteral("<b>") + display.toHtmlEscaped() + QStringLiteral("</b>");
    }
    const QString extra = Props::getTextExtraInfos(owner, value);
    if (!extra.isEmpty())
        html += QStringLiteral("<i>") + extra.toHtmlEscaped() + QStringLiteral("</i>");
    // Done last, so line breaks inside the value or the caption are converted too; the escaping
    // before it leaves them in place.
    return html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

void CaracteristiqueValueWidgetItem::load()
{
    // Hidden first, so a reloaded tile does not keep a swatch when its owner is gone or no longer
    // holds colours.
    mSwatch->hide();
    const Document* owner = childView() && childView()->mainItem() ? childView()->mainItem()->document() : nullptr;
    // Without an owner the kind is unknown, and the label keeps its former text.
    if (!owner)
        return;
    if (AttributeCaracteristicProperties::typeValueCaracteristique(owner) == AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE) {
        QColor color;
        color.setNamedColor(AttributeCaracteristicProperties::valueCaracteristique(owner, document(),
                                                                                   AttributeCaracteristicProperties::VALUE_DISPLAY)
                                .toString());
        mSwatch->setFixedSize(20, 20);
        DrawUtils::setWidgetColorBackground(mSwatch, color);
        mSwatch->show();
    }
    mLabel->setText(summary(owner, document()));
}

QString CaracteristiqueValueWidgetItem::text() const
{
    return mLabel->text();
}

bool CaracteristiqueValueWidgetItem::swatchShown() const
{
    return !mSwatch->isHidden();
}
