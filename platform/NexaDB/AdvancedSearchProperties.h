#pragma once
#include "Serializable.h"

class AdvancedSearchDialog;
class QWidget;

// The advanced search filter of a list view (stored with the view's settings). The base has
// no criteria of its own; subclasses add theirs and turn them into SQL in their requester
// (DocumentFilteringRequester::computeAdvancedSearchWhere).
class AdvancedSearchProperties : public Serializable
{
public:
    AdvancedSearchProperties();
    ~AdvancedSearchProperties() override;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;

    // Removes every criterion.
    virtual void clear();
    // True when no criterion is set.
    virtual bool isEmpty() const;
    // A new dialog editing this filter (the caller owns it); null: the view has no
    // advanced search dialog.
    virtual AdvancedSearchDialog* newInstanceSearchDialog(QWidget* parent);
};
