/*
 * Reads and writes a spin box's number without depending on the system locale. Typed text loses
 * its prefix and suffix in numberText() before validate(), valueFromText() and fixup() parse it
 * with LineEdit::stringEditToDouble, so the three agree on what a text means.
 */
#include "DecimalSpinBox.h"

#include "LineEdit.h"

#include <QLocale>
#include <QRegularExpression>

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

QString DecimalSpinBox::numberText(const QString& text) const
{
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    return number.trimmed();
}

QValidator::State DecimalSpinBox::validate(QString& text, int& position) const
{
    Q_UNUSED(position)
    const QString number = numberText(text);
    // A number on its way: empty, a sign alone, or a separator not followed by a decimal yet.
    static const QRegularExpression partial(QStringLiteral("^[-+]?[0-9 \\x{00A0}\\x{202F}]*([.,][0-9]*)?$"));
    if (!partial.match(number).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    const double value = LineEdit::stringEditToDouble(number, &ok);
    if (!ok)
        return QValidator::Intermediate;
    // The later of the two separators counts: with two decimals, "1,234" has its comma at index 1,
    // leaving 5 - 1 - 1 = 3 decimals, and the keystroke is refused.
    const int separator = qMax(number.indexOf(QLatin1Char('.')), number.indexOf(QLatin1Char(',')));
    if (separator >= 0 && number.size() - separator - 1 > decimals())
        return QValidator::Invalid;
    // Out of range is Intermediate, not Invalid: with a minimum of 10, the "1" of "15" must be
    // typable.
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double DecimalSpinBox::valueFromText(const QString& text) const
{
    return LineEdit::stringEditToDouble(numberText(text));
}

QString DecimalSpinBox::textFromValue(double value) const
{
    return QLocale::c().toString(value, 'f', decimals());
}

void DecimalSpinBox::fixup(QString& text) const
{
    bool ok = false;
    const double value = LineEdit::stringEditToDouble(numberText(text), &ok);
    // Unreadable text is left as it is; a readable number is clamped to the range and rewritten
    // with prefix and suffix.
    if (ok)
        text = prefix() + textFromValue(qBound(minimum(), value, maximum())) + suffix();
}
