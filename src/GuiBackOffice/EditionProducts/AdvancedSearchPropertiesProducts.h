#pragma once
// The products list's search filter: the base criteria and the checked categories, which the
// product requester turns into a category clause.

#include "AdvancedSearchProperties.h"

#include <QList>

class AdvancedSearchPropertiesProducts : public AdvancedSearchProperties
{
public:
    AdvancedSearchPropertiesProducts();
    ~AdvancedSearchPropertiesProducts() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;
    void clear() override;
    bool isEmpty() const override;

    // Category ids, in the order given.
    QList<long long> checkedCategories() const { return mCheckedCategories; }
    void setCheckedCategories(const QList<long long>& categories) { mCheckedCategories = categories; }
    bool hasCategortiesFiltering() const { return !mCheckedCategories.isEmpty(); }

private:
    QList<long long> mCheckedCategories;
};
