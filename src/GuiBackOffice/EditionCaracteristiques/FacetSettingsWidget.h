#pragma once
#include "AttributeCaracteristicProperties.h"

#include <QWidget>

class Document;
namespace Ui {
class FacetSettingsWidget;
}

// Whether a characteristic or attribute group is shown in the storefront's facet search
// and, for a numeric one, whether its filter lists all values or an interval. Edits the
// document it is given (the edit dialog's working copy).
class FacetSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    FacetSettingsWidget(QWidget* parent, Document* doc);
    ~FacetSettingsWidget() override;

    void retrieveProperties();
    void saveProperties();

public slots:
    // Numeric properties only: the dialog of the filter's display.
    void onClickSettings();

private:
    Document* mDocument;
    Ui::FacetSettingsWidget* ui;
    AttributeCaracteristicProperties::TypeValue mTypeValue;
    QString mSearchSettings;
};
