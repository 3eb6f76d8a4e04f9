/*
 * Draws a suffix in a right-hand text margin reserved for it, and can remember an exact value
 * behind a rounded text. The margin follows the suffix and the font, so typed text does not run
 * under the drawn part. valueText() returns the remembered value only while the text still matches
 * it.
 */
#include "LineEdit.h"

#include "CurrencyUtils.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
const int SUFFIX_GAP = 4;
}

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited() comes from user edits, not from setText(), so setTextForValue() does not erase
    // what it is about to store.
    connect(this, &QLineEdit::textEdited, this, [this]() {
        mShownForValue.clear();
        mValue.clear();
    });
}

LineEdit::~LineEdit() = default;

void LineEdit::setSuffix(const QString& suffix)
{
    if (suffix == mSuffix)
        return;
    mSuffix = suffix;
    updateSuffixMargin();
    updateGeometry();
    update();
}

void LineEdit::setCurrencySuffixe(const QString& currencyCode)
{
    setSuffix(currencySymbol(currencyCode));
}

QString LineEdit::currencySymbol(const QString& currencyCode)
{
    return CurrencyUtils::currencySymbol(currencyCode, QLocale::CurrencySymbol);
}

void LineEdit::setTextForValue(const QString& shown, const QString& value)
{
    setText(shown);
    mShownForValue = shown;
    mValue = value;
}

QString LineEdit::valueText() const
{
    const QString shown = text();
    // Comparing the texts also catches a later setText(): "12.35" shown for "12.3456" reads back
    // as "12.3456", but any other text is returned as it stands.
    return !mValue.isEmpty() && shown == mShownForValue ? mValue : shown;
}

double LineEdit::stringEditToDouble(const QString& text, bool* ok)
{
    QString s = text;
    // Plain, no-break and narrow no-break spaces go, then the comma becomes a point: "1 234,5" is
    // read as 1234.5.
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool converted = false;
    const double value = s.isEmpty() ? 0.0 : QLocale::c().toDouble(s, &converted);
    if (ok)
        *ok = converted;
    return converted ? value : 0.0;
}

int LineEdit::suffixWidth() const
{
    if (mSuffix.isEmpty())
        return 0;
    return fontMetrics().horizontalAdvance(mSuffix) + 2 * SUFFIX_GAP;
}

void LineEdit::updateSuffixMargin()
{
    const QMargins margins = textMargins();
    setTextMargins(margins.left(), margins.top(), suffixWidth(), margins.bottom());
}

QSize LineEdit::sizeHint() const
{
    return QLineEdit::sizeHint();
}

QSize LineEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    size.rwidth() += suffixWidth();
    return size;
}

void LineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (mSuffix.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect content = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QRect area = content;
    // The suffix starts one gap inside the reserved margin: with the content's right edge at 200
    // and a 20-pixel suffix, the width is 28 and drawing starts at 176.
    area.setLeft(content.right() - suffixWidth() + SUFFIX_GAP);
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::PlaceholderText));
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, mSuffix);
}

void LineEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A new font changes the suffix's width, so the margin is measured again.
    if (event->type() == QEvent::FontChange)
        updateSuffixMargin();
}
