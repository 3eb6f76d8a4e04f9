#pragma once
#include "Serializable.h"

// The advanced search filter of a list view (stored with the view's settings). The base has
// no criteria of its own; subclasses add theirs and turn them into SQL in their requester
// (DocumentFilteringRequester::computeAdvancedSearchWhere). Plain data: the dialog that edits
// it is the list view's (NexaDBView::newAdvancedSearchDialog).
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
};
