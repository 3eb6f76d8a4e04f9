#pragma once
#include <QWidget>

class DocumentModuleGlobalSerializableWrapper;
class TableSelectableCountriesWidget;

// The table of selectable delivery countries with its add, remove and edit buttons, over the
// global settings record. Every change is written into the record; saving the record to the
// database is the caller's.
class WidgetSelectableCountries : public QWidget
{
    Q_OBJECT
public:
    WidgetSelectableCountries(QWidget* parent, DocumentModuleGlobalSerializableWrapper* wrapper);

    TableSelectableCountriesWidget* table() const { return mTable; }

public slots:
    // Writes the table into the record's "delivery_country_selection"; returns the row count.
    int saveProperties();

private:
    DocumentModuleGlobalSerializableWrapper* mWrapper;
    TableSelectableCountriesWidget* mTable;
};
