#pragma once
// Settings of the products frame kept between openings: besides the frame's own, the state of
// the product list's column header (order, widths, hidden sections), the thumbnail size and
// the list's advanced search filter. The widths are the merchant's only when they sized a
// column; otherwise the list fits its columns to what it shows each time.

#include "AdvancedSearchPropertiesProducts.h"
#include "UserCustomSettingsListFrame.h"

class UserCustomSettingsFrameProduct : public UserCustomSettingsListFrame
{
public:
    UserCustomSettingsFrameProduct();
    ~UserCustomSettingsFrameProduct() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    void sync() override;
    void copy(const Serializable* other) override;

    // Only for the products frame: gives its list the kept thumbnail size, header state
    // (sorted on the first column, descending, whatever was kept) and search filter.
    void restoreGeometry(QWidget* widget) override;
    // Only for the products frame: keeps its list's thumbnail size, header state and search filter.
    void saveGeometry(QWidget* widget) override;

    int thumbSize() const { return mThumbSize; }
    QByteArray headerGeometry() const { return mHeaderGeometry; }
    bool columnsSizedByUser() const { return mColumnsSizedByUser; }
    const AdvancedSearchPropertiesProducts& searchFilter() const { return mSearchFilter; }

private:
    int mTypeDisplay = 0;
    int mThumbSize = 0;
    QByteArray mHeaderGeometry;
    bool mColumnsSizedByUser = false;
    AdvancedSearchPropertiesProducts mSearchFilter;
};
