/*
 * Edits the custom value of one product characteristic, using a numeric field or a plain text
 * field. initVal chooses the field from the value type and fills it from the row. From then on
 * each edit by the user is written straight into that row and announced by valueChanged, so there
 * is no separate save step here. validate and focusEdit act on whatever initVal left showing.
 */
#include "CaractCustomValueEditWidget.h"

#include "DocumentCaracteristic.h"
#include "DocumentProductCaracteristic.h"
#include "DoubleValidator.h"
#include "InputValidator.h"
#include "LineEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedPointer>

namespace {
// Shared by the validator used while typing and the one in validate(), so both apply the same
// limits.
const double NUMBER_MIN = -100000;
const double NUMBER_MAX = 100000;
const int NUMBER_DECIMALS = 2;
} // namespace

CaractCustomValueEditWidget::CaractCustomValueEditWidget(QWidget* parent)
    : QWidget(parent)
    , mEditNumeric(new LineEdit(this))
    , mEditText(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mEditNumeric->setPlaceholderText(tr("Placeholder Customized value"));
    auto* typing = new DoubleValidator(NUMBER_MIN, NUMBER_MAX, NUMBER_DECIMALS);
    typing->setStrict(true);
    QValidator* validator = InputValidator::typingValidator(typing);
    // setValidator() does not take ownership, so the field is made the parent and deletes the
    // validator with itself.
    validator->setParent(mEditNumeric);
    mEditNumeric->setValidator(validator);
    mEditNumeric->installEventFilter(this);
    layout->addWidget(mEditNumeric);
    layout->addWidget(mEditText);
    layout->addStretch();
    // textEdited, unlike textChanged, is not emitted by setText() or clear(), so filling the
    // fields in initVal does not write back to the row.
    connect(mEditNumeric, &QLineEdit::textEdited, this, &CaractCustomValueEditWidget::onValueChanged);
    connect(mEditText, &QLineEdit::textEdited, this, &CaractCustomValueEditWidget::onValueChanged);
}

// The row pointer is kept for later edits, so it must stay valid until the next call. A null
// `caract` counts as a plain text value, which leaves both fields hidden.
void CaractCustomValueEditWidget::initVal(DocumentCaracteristic* caract, DocumentProductCaracteristic* row)
{
    mRow = row;
    mEditNumeric->hide();
    mEditText->hide();
    mType = caract ? caract->typeCaracteristicValue() : AttributeCaracteristicProperties::TYPE_TEXTE_VALUE;
    mName = caract ? caract->localizedName() : QString();
    if (mType == AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE) {
        mEditNumeric->show();
        mEditNumeric->setSuffixe(AttributeCaracteristicProperties::valueCaracteristique(
                                     caract, nullptr, AttributeCaracteristicProperties::VALUE_UNIT)
                                     .toString());
        mEditNumeric->clear();
        bool ok = false;
        const QVariant number = row ? row->customValue(mType) : QVariant();
        const double value = number.toDouble(&ok);
        // A missing or unconvertible value leaves the field empty instead of showing 0.
        if (!number.isNull() && ok)
            mEditNumeric->setText(QString::number(value, 'g', 6));
    } else if (mType == AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE) {
        mEditText->show();
        mEditText->setText(row ? row->customValue(mType).toString() : QString());
    }
}

QVariant CaractCustomValueEditWidget::currentValue() const
{
    switch (mType) {
    case AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE: {
        bool ok = false;
        // Text that does not convert gives a null variant, and onValueChanged stores that in the
        // row.
        const double number = LineEdit::stringEditToDouble(mEditNumeric->text(), &ok);
        return ok ? QVariant(number) : QVariant();
    }
    case AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE:
        return mEditText->text();
    case AttributeCaracteristicProperties::TYPE_TEXTE_VALUE:
        return QString();
    default:
        return QVariant();
    }
}

void CaractCustomValueEditWidget::onValueChanged(const QString& text)
{
    if (!mRow)
        return;
    // The number is stored as a real, never as the typed text.
    mRow->setCustomValue(mType, mType == AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE ? currentValue() : QVariant(text));
    emit valueChanged(text);
}

bool CaractCustomValueEditWidget::validate()
{
    // An empty number is accepted, meaning no value.
    if (mType != AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE || mEditNumeric->text().trimmed().isEmpty())
        return true;
    const QScopedPointer<InputValidator> validator(
        InputValidator::numberValidator(mName, NUMBER_MIN, NUMBER_MAX, NUMBER_DECIMALS));
    return validator->checkEdit(mEditNumeric, this);
}

bool CaractCustomValueEditWidget::focusEdit()
{
    for (QLineEdit* edit : {static_cast<QLineEdit*>(mEditNumeric), mEditText}) {
        // isHidden() reflects the hide() calls of initVal even while the parent is not yet on
        // screen, when isVisible() would be false for both.
        if (!edit->isHidden()) {
            edit->setFocus();
            return true;
        }
    }
    return false;
}

bool CaractCustomValueEditWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A typed comma is entered as a decimal point, so "1,5" becomes "1.5"; returning true keeps
    // the comma itself out.
    if (watched == mEditNumeric && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->text() == QLatin1String(",")) {
        mEditNumeric->insert(QStringLiteral("."));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
