#pragma once
#include "FormWidgetBindable.h"

#include <QDateEdit>

// A date control that can also hold no date (shown empty; date() is invalid). setDate
// changes it without signals when `silently` is true; modified() follows user changes.
// The merchant types a date as free text in the shown format ("15 Dec 2026"), taken on Return
// or when the field loses focus; an erased field holds no date, a text that is no date puts the
// previous date back. The calendar opens on the shown date, or on today when there is none.
// A typed date outside the accepted dates (firstAcceptedDate() to lastAcceptedDate()) is refused
// with a message naming the field (fieldName()) and the accepted dates; the previous date stays.
// Bound to a form field, the value is the QDate (an invalid QVariant for no date); it shows
// a QDate, a QDateTime, a date text (ISO) or milliseconds since the epoch.
class DateEdit : public QDateEdit, public FormWidgetBindable
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // An invalid date empties the control.
    void setDate(const QDate& date, bool silently);
    // The shown date; invalid when none.
    QDate date() const;
    bool hasDate() const;
    // Empties the control (signals as setDate).
    void clearDate(bool silently = true);

    QVariant bindableValue() const override;
    void setBindableValue(const QVariant& value) override;
    QObject* bindableObject() override { return this; }
    QWidget* bindableFocusWidget() override { return this; }

    // The date of a text in the shown format (a two-digit year in the century around today),
    // or in ISO form; invalid when it is neither.
    QDate dateFromText(const QString& text) const;

    // The field's name in the refusal of a date outside the accepted dates.
    void setFieldName(const QString& name) { mFieldName = name; }
    QString fieldName() const { return mFieldName; }
    // The dates a merchant may give: from the day after the minimum date (which stands for no
    // date) to the maximum date.
    QDate firstAcceptedDate() const { return minimumDate().addDays(1); }
    QDate lastAcceptedDate() const { return maximumDate(); }
    // The refusal of `typed`, a date outside the accepted dates.
    QString messageOutOfRange(const QString& typed) const;

signals:
    void modified();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onDateChanged(const QDate& date);

private:
    // When the text is a date outside the accepted dates: the previous date is shown again and
    // the refusal said (at once, or once the event loop runs when `later`); false then.
    bool acceptTypedDate(bool later);

    bool mSilent = false;
    bool mRefusing = false;
    QString mFieldName;
};
