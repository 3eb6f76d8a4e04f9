#pragma once
// The general properties of a characteristic or attribute group, on the edit dialog's working
// copy: its name per shop language, the facet settings (not for custom text) and, for a numeric
// one, the physical measure and unit.

#include <QString>
#include <QWidget>

class AttributeCaracteristicWidget;
class Document;
class FacetSettingsWidget;
class QLabel;
class QLineEdit;

class NameAttributeCaracteristicWidget : public QWidget
{
    Q_OBJECT
public:
    NameAttributeCaracteristicWidget(QWidget* parent, const QString& label);

    QLineEdit* edit() const { return mEdit; }

private:
    QLabel* mLabel;
    QLineEdit* mEdit;
};

class GeneralAttributeCaracteristicWidget : public QWidget
{
    Q_OBJECT
public:
    GeneralAttributeCaracteristicWidget(QWidget* parent, Document* doc, const QString& nameLabel);

    void retrieveProperties();
    void saveProperties();
    // Refused (with a warning) when the name shown is empty.
    bool validate();
    // Keeps the name typed under the language that was shown, then shows the current language's.
    void refreshLangs();
    // The name typed goes to the document, in its current language.
    void retrieveveDocumentDatas();

    QLineEdit* nameEdit() const { return mName->edit(); }
    AttributeCaracteristicWidget* propertiesWidget() const { return mProperties; }
    FacetSettingsWidget* facetWidget() const { return mFacets; }

signals:
    void requestRefreshChildren();

public slots:
    // Measure and unit reach the document at once, then the values are shown again.
    void reloadCaracteriticsValues();

private:
    NameAttributeCaracteristicWidget* mName;
    AttributeCaracteristicWidget* mProperties = nullptr;
    FacetSettingsWidget* mFacets = nullptr;
    QString mNameField;
    Document* mDocument;
};
