/*
 * Carries the products list's display state between the live widgets and a serializable object.
 * saveGeometry() reads the widgets into the members, sync() passes the members through the context
 * under fixed keys, and restoreGeometry() puts them back on the widgets. Both geometry methods
 * reach the list through the two lookups below, which answer null for a widget other than the
 * products frame, and then change nothing.
 */
#include "UserCustomSettingsFrameProduct.h"

#include "DBView.h"
#include "DBViewHeader.h"
#include "DBViewProducts.h"
#include "FrameEditionProducts.h"

#include <QHeaderView>
#include <QTableView>

PERSIST_REGISTER_CLASS(UserCustomSettingsFrameProduct, "UserCustomSettingsFrameProduct");

namespace {

// The cast also gives null for a null widget, so callers need only test the result.
DBViewProducts* productsOfFrame(QWidget* widget)
{
    auto* frame = qobject_cast<FrameEditionProducts*>(widget);
    return frame ? frame->viewProducts() : nullptr;
}

DBView* listOfFrame(QWidget* widget)
{
    DBViewProducts* products = productsOfFrame(widget);
    return products ? products->dbView() : nullptr;
}

} // namespace

UserCustomSettingsFrameProduct::UserCustomSettingsFrameProduct()
    : UserCustomSettingsListFrame("UserCustomSettingsFrameProduct")
{
}

UserCustomSettingsFrameProduct::~UserCustomSettingsFrameProduct() = default;

Serializable* UserCustomSettingsFrameProduct::newInstance()
{
    return new UserCustomSettingsFrameProduct();
}

void UserCustomSettingsFrameProduct::sync()
{
    // A setting added to the class needs a line here to be kept and another in copy(), or copies
    // would lose it.
    UserCustomSettingsListFrame::sync();
    SContext::syncMember(context(), QStringLiteral("type_display"), mTypeDisplay);
    SContext::syncMember(context(), QStringLiteral("thumb_size"), mThumbSize);
    SContext::syncMember(context(), QStringLiteral("header_geometry"), mHeaderGeometry);
    SContext::syncMember(context(), QStringLiteral("columns_sized_by_user"), mColumnsSizedByUser);
    SContext::syncMember(context(), QStringLiteral("search_filter"), mSearchFilter);
}

void UserCustomSettingsFrameProduct::copy(const Serializable* other)
{
    // A null source, another settings class or the object itself leaves everything as it was, the
    // base class's part included.
    const auto* source = dynamic_cast<const UserCustomSettingsFrameProduct*>(other);
    if (!source || source == this)
        return;
    UserCustomSettingsListFrame::copy(other);
    mTypeDisplay = source->mTypeDisplay;
    mThumbSize = source->mThumbSize;
    mHeaderGeometry = source->mHeaderGeometry;
    mColumnsSizedByUser = source->mColumnsSizedByUser;
    mSearchFilter.copy(&source->mSearchFilter);
    clearSmartListParent();
}

void UserCustomSettingsFrameProduct::restoreGeometry(QWidget* widget)
{
    // A view found here means that the frame has its products widget, which is why
    // productsOfFrame() is used further down without a test.
    DBView* view = listOfFrame(widget);
    if (!view)
        return;
    if (DBViewHeader* header = view->viewHeader())
        header->setThumbnailSize(mThumbSize);
    QTableView* table = view->tableView();
    if (table && table->horizontalHeader()) {
        restoreHeaderGeometry(table, mHeaderGeometry);
        // Has to follow the restored header state, whose own sort column would otherwise win.
        table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        // States kept before the columns were fitted stretch the last one: not any more.
        table->horizontalHeader()->setStretchLastSection(false);
        // With the flag false, the widths just restored are replaced by fitted ones; the order and
        // hidden sections stay as restored.
        view->setColumnsSizedByUser(mColumnsSizedByUser);
        if (!mColumnsSizedByUser)
            view->fitColumnsToContents();
    }
    AdvancedSearchProperties* filter = productsOfFrame(widget)->searchProperties();
    // Skipped only when both filters are empty, which spares a reload. An empty kept filter is
    // still copied over a filled one, so that the list's filter is cleared.
    if (filter && !(filter->isEmpty() && mSearchFilter.isEmpty())) {
        filter->copy(&mSearchFilter);
        productsOfFrame(widget)->reload();
    }
}

void UserCustomSettingsFrameProduct::saveGeometry(QWidget* widget)
{
    DBView* view = listOfFrame(widget);
    if (!view)
        return;
    // Without a header, the size kept earlier stays.
    if (DBViewHeader* header = view->viewHeader())
        mThumbSize = header->thumbnailSize();
    QTableView* table = view->tableView();
    saveHeaderGeometry(table, mHeaderGeometry);
    mColumnsSizedByUser = view->columnsSizedByUser();
    if (const AdvancedSearchProperties* filter = productsOfFrame(widget)->searchProperties())
        mSearchFilter.copy(filter);
}
