#include "UserCustomSettingsFrameProduct.h"

#include "DBView.h"
#include "DBViewHeader.h"
#include "DBViewProducts.h"
#include "FrameEditionProducts.h"

#include <QHeaderView>
#include <QTableView>

PERSIST_REGISTER_CLASS(UserCustomSettingsFrameProduct, "UserCustomSettingsFrameProduct");

namespace {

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

UserCustomSettingsFrameProduct::UserCustomSettingsFrameProduct() = default;

UserCustomSettingsFrameProduct::~UserCustomSettingsFrameProduct() = default;

Serializable* UserCustomSettingsFrameProduct::newInstance()
{
    return new UserCustomSettingsFrameProduct();
}

QString UserCustomSettingsFrameProduct::className() const
{
    return QStringLiteral("UserCustomSettingsFrameProduct");
}

QString UserCustomSettingsFrameProduct::classNameForInstMap() const
{
    return className();
}

void UserCustomSettingsFrameProduct::sync()
{
    UserCustomPropertyDialog::sync();
    SContext::syncMember(context(), QStringLiteral("type_display"), mTypeDisplay);
    SContext::syncMember(context(), QStringLiteral("thumb_size"), mThumbSize);
    SContext::syncMember(context(), QStringLiteral("header_geometry"), mHeaderGeometry);
    SContext::syncMember(context(), QStringLiteral("columns_sized_by_user"), mColumnsSizedByUser);
    SContext::syncMember(context(), QStringLiteral("search_filter"), mSearchFilter);
}

const char* UserCustomSettingsFrameProduct::classNameLowLevel() const
{
    return "UserCustomSettingsFrameProduct";
}

void UserCustomSettingsFrameProduct::copy(const Serializable* other)
{
    const auto* source = dynamic_cast<const UserCustomSettingsFrameProduct*>(other);
    if (!source || source == this)
        return;
    UserCustomPropertyDialog::copy(other);
    mTypeDisplay = source->mTypeDisplay;
    mThumbSize = source->mThumbSize;
    mHeaderGeometry = source->mHeaderGeometry;
    mColumnsSizedByUser = source->mColumnsSizedByUser;
    mSearchFilter.copy(&source->mSearchFilter);
    clearSmartListParent();
}

void UserCustomSettingsFrameProduct::restoreGeometry(QWidget* widget)
{
    DBView* view = listOfFrame(widget);
    if (!view)
        return;
    if (DBViewHeader* header = view->viewHeader())
        header->setThumbnailSize(mThumbSize);
    QTableView* table = view->tableView();
    if (table && table->horizontalHeader()) {
        table->horizontalHeader()->restoreState(mHeaderGeometry);
        table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        // States kept before the columns were fitted stretch the last one: not any more.
        table->horizontalHeader()->setStretchLastSection(false);
        view->setColumnsSizedByUser(mColumnsSizedByUser);
        if (!mColumnsSizedByUser)
            view->fitColumnsToContents();
    }
    AdvancedSearchProperties* filter = productsOfFrame(widget)->searchProperties();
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
    if (DBViewHeader* header = view->viewHeader())
        mThumbSize = header->thumbnailSize();
    QTableView* table = view->tableView();
    if (table && table->horizontalHeader())
        mHeaderGeometry = table->horizontalHeader()->saveState();
    mColumnsSizedByUser = view->columnsSizedByUser();
    if (const AdvancedSearchProperties* filter = productsOfFrame(widget)->searchProperties())
        mSearchFilter.copy(filter);
}
