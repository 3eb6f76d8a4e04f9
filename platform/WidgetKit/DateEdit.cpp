#include "DateEdit.h"
#include "MessageBoxDravo.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The minimum date stands for "no date" and is shown empty.
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    connect(this, &QDateEdit::dateChanged, this, &DateEdit::onDateChanged);
    clearDate(true);
    calendarWidget()->installEventFilter(this);
    // The base moves the cursor to the day, month or year field at each move, and puts back the
    // text shown when the text is no date yet: the text is edited as a plain text instead.
    // What is typed is taken whole, on Return or when the focus leaves.
    setKeyboardTracking(false);
    disconnect(lineEdit(), SIGNAL(cursorPositionChanged(int,int)), this, SLOT(_q_editorCursorPositionChanged(int,int)));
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

QDate DateEdit::dateFromText(const QString& text) const
{
    const QString trimmed = text.trimmed();
    const QString format = displayFormat();
    QDate date = QLocale().toDate(trimmed, format);
    if (!date.isValid())
        date = QDate::fromString(trimmed, format);
    if (date.isValid() && !format.contains(QLatin1String("yyy")) && format.contains(QLatin1String("yy"))) {
        // "yy" reads as 19yy: take the year of that ending nearest to today.
        const int today = QDate::currentDate().year();
        while (date.year() < today - 50)
            date = date.addYears(100);
    }
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

QValidator::State DateEdit::validate(QString& input, int&) const
{
    // Any text may be on its way to a date; only a whole date (or none) is taken.
    if (input.trimmed().isEmpty())
        return QValidator::Acceptable;
    const QDate date = dateFromText(input);
    return date.isValid() && date > minimumDate() && date <= maximumDate() ? QValidator::Acceptable
                                                                          : QValidator::Intermediate;
}

QDateTime DateEdit::dateTimeFromText(const QString& text) const
{
    const QDate date = dateFromText(text);
    return QDateTime(date.isValid() && date > minimumDate() ? date : minimumDate(), QTime(0, 0));
}

QString DateEdit::messageOutOfRange(const QString& typed) const
{
    const QString name = mFieldName.isEmpty() ? tr("Date") : mFieldName;
    return tr("%1: %2 is outside the accepted dates, from %3 to %4. The previous date is kept.")
        .arg(name, typed.trimmed(), firstAcceptedDate().toString(displayFormat()),
             lastAcceptedDate().toString(displayFormat()));
}

bool DateEdit::acceptTypedDate(bool later)
{
    if (mRefusing)
        return true;
    const QString typed = lineEdit()->text();
    if (typed.trimmed().isEmpty() || typed == specialValueText())
        return true;
    const QDate date = dateFromText(typed);
    if (!date.isValid() || (date >= firstAcceptedDate() && date <= lastAcceptedDate()))
        return true;
    // The value is still the previous date: shown again, without a change.
    const QDate previous = this->date();
    const bool wasSilent = mSilent;
    mSilent = true;
    QDateEdit::setDate(previous.isValid() ? minimumDate() : firstAcceptedDate());
    QDateEdit::setDate(previous.isValid() ? previous : minimumDate());
    mSilent = wasSilent;
    const QString message = messageOutOfRange(typed);
    if (later) {
        QTimer::singleShot(0, this, [this, message] {
            MessageBoxDravo::warning(window(), QString(), message, QMessageBox::Ok);
        });
        return false;
    }
    mRefusing = true;
    MessageBoxDravo::warning(window(), QString(), message, QMessageBox::Ok);
    mRefusing = false;
    return false;
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    // A closing window refuses nothing; leaving for the calendar, which opens now, or for
    // another window, the refusal waits for the event loop.
    if (window()->isVisible()) {
        const Qt::FocusReason reason = event->reason();
        acceptTypedDate(reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason);
    }
    QDateEdit::focusOutEvent(event);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    // Return on a refused date goes no further (no default button takes it).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !acceptTypedDate(false)) {
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    // Characters and erasing go to the text as typed: the section editing of the base would
    // spread them over the day, month and year fields of the text shown before.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (typing || erasing) {
        // Over the empty look of "no date", typing starts a new text.
        if (lineEdit()->text() == specialValueText() && typing)
            lineEdit()->clear();
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendarWidget() && event->type() == QEvent::Show && !hasDate()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateEdit::onDateChanged(const QDate&)
{
    // Erased while its calendar opens (the text is taken when the focus leaves for the calendar).
    if (!hasDate() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    if (!mSilent)
        emit modified();
}
