#pragma once
#include "FormWidgetBindable.h"

#include <QDateEdit>

// A date control that can also hold no date (shown empty; date() is invalid). setDate
// changes it without signals when `silently` is true; modified() follows user changes.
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

signals:
    void modified();

private slots:
    void onDateChanged(const QDate& date);

private:
    bool mSilent = false;
};
