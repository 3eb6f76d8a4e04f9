#pragma once
// A line under a payment setting that still holds one of the demo shop's made-up details (or
// that a check refuses): it names the field, and the field gets a warning frame and the same
// text as tool tip. Both go as soon as the field holds something else.

#include <QLabel>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

class DemoPlaceholderMarker : public QLabel
{
    Q_OBJECT
public:
    using PlaceholderTest = std::function<bool(const QString&)>;
    // What is wrong with a field's text, for the merchant; empty when nothing is.
    using Check = std::function<QString(const QString&)>;

    // `fieldName`: the field's label as the dialog shows it. By default a placeholder is one of
    // DemoDatas' made-up details.
    DemoPlaceholderMarker(QLineEdit* field, const QString& fieldName);
    DemoPlaceholderMarker(QPlainTextEdit* field, const QString& fieldName);

    // Replaces the test of what counts as a placeholder, and shows the field's state again.
    void setPlaceholderTest(const PlaceholderTest& test);
    // Replaces the test and the message: the field is marked with what `check` says of its text.
    void setCheck(const Check& check);
    bool isMarked() const { return mMarked; }

    static QString message(const QString& fieldName);

private:
    DemoPlaceholderMarker(QWidget* field, const QString& fieldName);
    QString fieldText() const;
    void refresh();

    QWidget* mField;
    PlaceholderTest mTest;
    Check mCheck;
    QString mFieldName;
    bool mMarked = false;
};
