#pragma once
// The shipping-rules page of the delivery frame: the delivery ways (module rows, saved by
// their listing as they change), the countries customers may choose and the delivery-form
// option; those two live in the global settings record, written by saveProperties().
#include "DocumentModuleGlobalSerializableWrapper.h"

#include <QWidget>

class QCheckBox;
class WidgetListingDelivery;
class WidgetSelectableCountries;

class WidgetEditionReglesFraisPort : public QWidget
{
    Q_OBJECT
public:
    // Opens (or creates) the global settings record of the active project.
    explicit WidgetEditionReglesFraisPort(QWidget* parent);
    ~WidgetEditionReglesFraisPort() override;

    // Writes the phone option into the global settings record and saves the record (the
    // selectable countries are already in it); false when the record could not be saved. A
    // record that could not be opened leaves the page disabled, with nothing to save.
    bool saveProperties();

    WidgetListingDelivery* listing() const { return mListing; }
    WidgetSelectableCountries* selectableCountries() const { return mSelectableCountries; }
    QCheckBox* phoneMandatory() const { return mPhoneMandatory; }

private:
    DocumentModuleGlobalSerializableWrapper mGlobalSettings;
    WidgetListingDelivery* mListing;
    WidgetSelectableCountries* mSelectableCountries;
    QCheckBox* mPhoneMandatory;
};
