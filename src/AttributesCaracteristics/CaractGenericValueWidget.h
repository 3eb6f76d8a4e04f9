#pragma once
// The editors of one value of a characteristic or attribute group, by the owner's value type:
// a colour with its caption, a number shown with the owner's unit, or a text. They edit the
// value document they are given (the edit dialog's working copy); the owner is only read.

#include <QList>
#include <QWidget>

#include <functional>

class ColorPickerButton;
class Document;
class LineEdit;
class QLineEdit;

class CaractGenericValueWidget : public QWidget
{
    Q_OBJECT
public:
    CaractGenericValueWidget(QWidget* parent, Document* owner, Document* value);

    virtual void retrieveProperties() = 0;
    virtual void saveProperties() = 0;
    // Refused (after a warning) when what is typed cannot be stored.
    virtual bool validate() { return true; }
    // The owner's other values: a number or a text one of them has is refused, named.
    void setOtherValues(const QList<const Document*>& others) { mOthers = others; }

public slots:
    // Keeps what is typed under the language that was shown, then shows the current language's.
    virtual void refreshLangs();

protected:
    // Refuses (warning, the focus in `field`) `shown` when one of the other values is
    // `isSame`; true when none is.
    bool refuseTaken(const std::function<bool(const Document*)>& isSame, const QString& shown, QWidget* field);

    Document* mOwner;
    Document* mValue;
    QList<const Document*> mOthers;
};

class CaractMotifValueWidget : public CaractGenericValueWidget
{
    Q_OBJECT
public:
    CaractMotifValueWidget(QWidget* parent, Document* owner, Document* value);

    void retrieveProperties() override;
    void saveProperties() override;
    bool validate() override;

    ColorPickerButton* picker() const { return mPicker; }
    QLineEdit* textEdit() const { return mText; }

private:
    ColorPickerButton* mPicker;
    QLineEdit* mText;
};

class CaractNumericValueWidget : public CaractGenericValueWidget
{
    Q_OBJECT
public:
    CaractNumericValueWidget(QWidget* parent, Document* owner, Document* value);

    void retrieveProperties() override;
    // Stores the number only when the text reads as one.
    void saveProperties() override;
    bool validate() override;

    LineEdit* numberEdit() const { return mNumber; }

public slots:
    // A number is the same in every language: what is typed stays.
    void refreshLangs() override;

private:
    LineEdit* mNumber;
};

class CaractTextValueWidget : public CaractGenericValueWidget
{
    Q_OBJECT
public:
    CaractTextValueWidget(QWidget* parent, Document* owner, Document* value);

    void retrieveProperties() override;
    void saveProperties() override;
    bool validate() override;

    QLineEdit* textEdit() const { return mText; }

private:
    QLineEdit* mText;
};
