/*
 * Edits one value of a characteristic or attribute group, with an editor for each of the colour,
 * number and text types. Each editor loads its controls from the value document in
 * retrieveProperties() and writes them back in saveProperties(). validate() checks the entry and
 * warns the user, while saveProperties() shows no message, so validation belongs before the final
 * save. Numbers and texts are also compared with the other values through refuseTaken(). A change
 * of the current language moves the value document to the new language.
 */
#include "CaractGenericValueWidget.h"

#include "AttributeCaracteristicProperties.h"
#include "ColorPickerButton.h"
#include "Document.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InputValidatorUtils.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"

#include <QColor>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QVBoxLayout* editorLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The colour as a text that QColor::setNamedColor reads back.
QString storedColor(const QColor& color)
{
    // name() alone drops the alpha. Opaque red gives "#ff0000", while the same red with alpha 128
    // gives "#80ff0000".
    return color.alpha() < 255 ? color.name(QColor::HexArgb) : color.name();
}
} // namespace

// Both pointers are kept as they are and used without a null test by the editors, so they must be
// valid and outlive the widget.
CaractGenericValueWidget::CaractGenericValueWidget(QWidget* parent, Document* owner, Document* value)
    : QWidget(parent)
    , mOwner(owner)
    , mValue(value)
{
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &CaractGenericValueWidget::refreshLangs);
}

// True means that the value is free. The first match in mOthers warns with `shown`, puts the focus
// back on the field and gives false. The value being edited must not be in mOthers, or saving it
// unchanged would be refused.
bool CaractGenericValueWidget::refuseTaken(const std::function<bool(const Document*)>& isSame, const QString& shown,
                                           QWidget* field)
{
    for (const Document* other : qAsConst(mOthers)) {
        if (!isSame(other))
            continue;
        MessageBoxDravo::warning(this, QString(), tr("\"%1\" is already one of the values: enter another one.").arg(shown),
                                 QMessageBox::Ok);
        field->setFocus();
        return false;
    }
    return true;
}

void CaractGenericValueWidget::refreshLangs()
{
    // What was typed belongs to the language being left, so it is saved before setIdLang(); the
    // controls are then reloaded for the new one. In the other order the old text would be written
    // under the new language. No validation takes place here.
    saveProperties();
    mValue->setIdLang(GlobalNexaDBEventDispatcher::currentIdLang());
    retrieveProperties();
}

CaractMotifValueWidget::CaractMotifValueWidget(QWidget* parent, Document* owner, Document* value)
    : CaractGenericValueWidget(parent, owner, value)
    , mPicker(new ColorPickerButton(QColor(), this))
    , mText(new QLineEdit(this))
{
    QVBoxLayout* layout = editorLayout(this);
    layout->addWidget(mPicker, 0, Qt::AlignLeft);
    layout->addWidget(mText);
    layout->addStretch();
}

void CaractMotifValueWidget::retrieveProperties()
{
    QColor color;
    // VALUE_DISPLAY gives a colour as its stored text. An empty text leaves the colour invalid,
    // which validate() later refuses.
    color.setNamedColor(
        AttributeCaracteristicProperties::valueCaracteristique(mOwner, mValue, AttributeCaracteristicProperties::VALUE_DISPLAY)
            .toString());
    mPicker->setColor(color);
    mText->setText(AttributeCaracteristicProperties::getTextCaracteristique(mOwner, mValue));
}

void CaractMotifValueWidget::saveProperties()
{
    // Without a valid colour, the stored one is kept.
    if (mPicker->color().isValid())
        mValue->setValue(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE, storedColor(mPicker->color()));
    // Written only when it differs, so an untouched caption causes no setValue().
    if (AttributeCaracteristicProperties::getTextCaracteristique(mOwner, mValue) != mText->text())
        AttributeCaracteristicProperties::setTextCaracteristique(mOwner, mValue, mText->text());
}

bool CaractMotifValueWidget::validate()
{
    // Only the colour is required: the caption may stay empty, and two values may share a colour.
    if (mPicker->color().isValid())
        return true;
    MessageBoxDravo::warning(this, QString(), tr("Choose a colour."), QMessageBox::Ok);
    mPicker->setFocus();
    return false;
}

CaractNumericValueWidget::CaractNumericValueWidget(QWidget* parent, Document* owner, Document* value)
    : CaractGenericValueWidget(parent, owner, value)
    , mNumber(new LineEdit(this))
{
    mNumber->setMaximumWidth(100);
    QVBoxLayout* layout = editorLayout(this);
    layout->addWidget(mNumber);
    layout->addStretch();
}

void CaractNumericValueWidget::retrieveProperties()
{
    mNumber->setText(QString::number(mValue->value(TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble(), 'g', 6));
    mNumber->setSuffixe(mOwner->valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY));
    mNumber->setFocus();
}

void CaractNumericValueWidget::saveProperties()
{
    bool ok = false;
    const double number = LineEdit::stringEditToDouble(mNumber->text(), &ok);
    // An entry that is not a number leaves the stored value alone; validate() is what tells the
    // user.
    if (ok)
        mValue->setValue(TableCommonProductPropertyValue::F_PROP_NUM_VALUE, number);
}

bool CaractNumericValueWidget::validate()
{
    bool ok = false;
    const double number = LineEdit::stringEditToDouble(mNumber->text(), &ok);
    if (!ok) {
        MessageBoxDravo::warning(this, QString(), tr("The value must be a number."), QMessageBox::Ok);
        mNumber->setFocus();
        return false;
    }
    const QString unit = mOwner->valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY).trimmed();
    // Up to 15 digits, so the message repeats a number such as 1234567 in full, where six digits
    // would show 1.23457e+06.
    const QString shown = QString::number(number, 'g', 15) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    return refuseTaken(
        [number](const Document* other) {
            const double taken = other->value(TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble();
            // The tolerance is relative above 1 and fixed at 1e-9 below. For 2000 it is 0.000002,
            // so 2000.000001 counts as taken; for 0.5 it is 1e-9. An exact comparison would let
            // through numbers that differ only by rounding.
            return qAbs(taken - number) <= 1e-9 * qMax(1.0, qAbs(number));
        },
        shown, mNumber);
}

void CaractNumericValueWidget::refreshLangs()
{
    // The number is not a text to translate, so the entry being typed is neither saved nor
    // reloaded; only the document's language follows.
    mValue->setIdLang(GlobalNexaDBEventDispatcher::currentIdLang());
}

CaractTextValueWidget::CaractTextValueWidget(QWidget* parent, Document* owner, Document* value)
    : CaractGenericValueWidget(parent, owner, value)
    , mText(new QLineEdit(this))
{
    QVBoxLayout* layout = editorLayout(this);
    layout->addWidget(mText);
    layout->addStretch();
}

void CaractTextValueWidget::retrieveProperties()
{
    mText->setText(
        AttributeCaracteristicProperties::valueCaracteristique(mOwner, mValue, AttributeCaracteristicProperties::VALUE_DISPLAY)
            .toString());
    mText->setFocus();
}

void CaractTextValueWidget::saveProperties()
{
    // As for the colour's caption, an unchanged text is not written again.
    if (AttributeCaracteristicProperties::getTextCaracteristique(mOwner, mValue) != mText->text())
        AttributeCaracteristicProperties::setTextCaracteristique(mOwner, mValue, mText->text());
}

bool CaractTextValueWidget::validate()
{
    if (!InputValidatorUtils::validateNoEmpty(mText, QString()))
        return false;
    // Outer spaces go and inner runs of spaces become one, on both sides of the comparison, and
    // case is ignored: "  Dark   Blue " is refused when "dark blue" exists. This serves the
    // comparison and the message only; saveProperties() writes the text as typed.
    const QString text = mText->text().simplified();
    return refuseTaken(
        [this, &text](const Document* other) {
            const QString taken =
                AttributeCaracteristicProperties::getTextCaracteristique(mOwner, other);
            return taken.simplified().compare(text, Qt::CaseInsensitive) == 0;
        },
        text, mText);
}
