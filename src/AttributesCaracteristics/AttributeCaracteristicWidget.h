#pragma once
// The properties of a characteristic or attribute group that depend on its value type, one page
// per type; only the numeric page has controls (the physical measure and its unit). Every page
// edits the document it is given (the edit dialog's working copy).

#include "AttributeCaracteristicProperties.h"

#include <QMap>
#include <QWidget>

class Document;
class QComboBox;
class QLineEdit;
class QStackedWidget;

class CaractGenericPropsWidget : public QWidget
{
    Q_OBJECT
public:
    CaractGenericPropsWidget(QWidget* parent, Document* doc);

    virtual void retrieveProperties() = 0;
    virtual void saveProperties() = 0;

signals:
    void modified();

protected:
    Document* mDocument;
};

class CaractMotifPropsWidget : public CaractGenericPropsWidget
{
    Q_OBJECT
public:
    CaractMotifPropsWidget(QWidget* parent, Document* doc);
    void retrieveProperties() override {}
    void saveProperties() override {}
};

class CaractTextPropsWidget : public CaractGenericPropsWidget
{
    Q_OBJECT
public:
    CaractTextPropsWidget(QWidget* parent, Document* doc);
    void retrieveProperties() override {}
    void saveProperties() override {}
};

class CaractNumericPropsWidget : public CaractGenericPropsWidget
{
    Q_OBJECT
public:
    CaractNumericPropsWidget(QWidget* parent, Document* doc);

    void retrieveProperties() override;
    void saveProperties() override;

    QComboBox* measureCombo() const { return mMeasure; }
    QComboBox* unitCombo() const { return mUnit; }
    QLineEdit* unitEdit() const { return mUnitEdit; }

public slots:
    void onChangeMeasure(int comboIndex);
    // Offers the measure's units with its default one selected, or the free unit field.
    void onChangeMeasure(AttributeCaracteristicProperties::TypeMeasure measure);

private:
    QComboBox* mMeasure;
    QComboBox* mUnit;
    QLineEdit* mUnitEdit;
};

class AttributeCaracteristicWidget : public QWidget
{
    Q_OBJECT
public:
    AttributeCaracteristicWidget(QWidget* parent, Document* doc);

    void retrieveProperties();
    void saveProperties();
    CaractGenericPropsWidget* currentPage() const;

public slots:
    void onChangeType(AttributeCaracteristicProperties::TypeValue type);

signals:
    void modified();

private:
    QStackedWidget* mPages;
    QMap<AttributeCaracteristicProperties::TypeValue, int> mPageByType;
    Document* mDocument;
};
