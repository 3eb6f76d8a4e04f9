#include "DateEdit.h"

#include <QDateTime>

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The minimum date stands for "no date" and is shown empty.
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    connect(this, &QDateEdit::dateChanged, this, &DateEdit::onDateChanged);
    clearDate(true);
}

DateEdit::~DateEdit() = default;

void DateEdit::setDate(const QDate& date, bool silently)
{
    const bool wasSilent = mSilent;
    mSilent = silently;
    QDateEdit::setDate(date.isValid() && date > minimumDate() ? date : minimumDate());
    mSilent = wasSilent;
}

QDate DateEdit::date() const
{
    const QDate shown = QDateEdit::date();
    return shown == minimumDate() ? QDate() : shown;
}

bool DateEdit::hasDate() const
{
    return date().isValid();
}

void DateEdit::clearDate(bool silently)
{
    setDate(QDate(), silently);
}

QVariant DateEdit::bindableValue() const
{
    return hasDate() ? QVariant(date()) : QVariant();
}

void DateEdit::setBindableValue(const QVariant& value)
{
    QDate shown;
    if (value.type() == QVariant::Date)
        shown = value.toDate();
    else if (value.type() == QVariant::DateTime)
        shown = value.toDateTime().date();
    else if (value.type() == QVariant::String)
        shown = QDate::fromString(value.toString().left(10), Qt::ISODate);
    else if (!value.isNull() && value.canConvert<qlonglong>())
        shown = QDateTime::fromMSecsSinceEpoch(value.toLongLong()).date();
    setDate(shown, true);
}

void DateEdit::onDateChanged(const QDate&)
{
    if (!mSilent)
        emit modified();
}
