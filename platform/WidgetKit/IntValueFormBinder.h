#pragma once
#include "FormWidgetBindable.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Binds an integer field to widgets that are not a single editor (a group of radio buttons,
// a set of tool buttons): the caller connects its widgets to setValue(int) and valueChanged(int).
// - the form shows a stored value through setBindableValue: value() takes it and
//   valueChanged(int) is emitted (the caller checks the matching widget), no modified();
// - a user choice calls setValue(int): value() takes it, valueChanged(int) and modified() are
//   emitted (modified() only when the value changed).
class IntValueFormBinder : public QObject, public FormWidgetBindable
{
    Q_OBJECT
public:
    explicit IntValueFormBinder(QObject* parent = nullptr);
    ~IntValueFormBinder() override;

    int value() const { return mValue; }
    // The widget focused when the field is refused (null by default).
    void setFocusWidget(QWidget* widget);

    QVariant bindableValue() const override { return mValue; }
    void setBindableValue(const QVariant& value) override;
    QObject* bindableObject() override { return this; }
    QWidget* bindableFocusWidget() override;

public slots:
    void setValue(int value);

signals:
    void valueChanged(int value);
    void modified();

private:
    int mValue = 0;
    QPointer<QWidget> mFocusWidget;
};
