#pragma once
#include "Dialog.h"

class AdvancedSearchProperties;
class QDialogButtonBox;
class QVBoxLayout;

// Dialog editing an advanced search filter. The constructor lays out an empty criteria area
// (criteriaLayout()) above OK / Cancel; subclasses add their widgets and call
// readProperties(filter) at the end of their constructor. accept() writes the criteria into
// the filter with saveProperties(filter) before the dialog ends.
class AdvancedSearchDialog : public Dialog
{
    Q_OBJECT
public:
    AdvancedSearchDialog(QWidget* parent, AdvancedSearchProperties* filter);
    ~AdvancedSearchDialog() override;

    AdvancedSearchProperties* filter() const { return mFilter; }
    QVBoxLayout* criteriaLayout() const { return mCriteriaLayout; }

    // Fills the controls from `filter`; the base has no controls.
    virtual void readProperties(AdvancedSearchProperties* filter);
    // Writes the controls into `filter`; the base has no controls.
    virtual void saveProperties(AdvancedSearchProperties* filter);
    // The base criteria's controls (none in the base).
    void restoreSearchGuiCriterias(AdvancedSearchProperties* filter);
    void saveSearchGuiCriterias(AdvancedSearchProperties* filter);

public slots:
    void accept() override;

private:
    AdvancedSearchProperties* mFilter;
    QVBoxLayout* mCriteriaLayout;
    QDialogButtonBox* mButtons;
};
