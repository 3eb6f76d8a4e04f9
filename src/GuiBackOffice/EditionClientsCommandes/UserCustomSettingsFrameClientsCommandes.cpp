/*
 * Carries the header states of two list views between the widgets and the stored settings, as one
 * byte array per list. saveGeometry() reads them from the frame's tables, sync() passes them
 * through the settings context and restoreGeometry() applies them to a frame opened later. An
 * empty array means that no layout is known for that list.
 */
#include "UserCustomSettingsFrameClientsCommandes.h"

#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewOrders.h"
#include "FrameEditionClientsCommandes.h"

#include <QHeaderView>
#include <QTableView>

PERSIST_REGISTER_CLASS(UserCustomSettingsFrameClientsCommandes, "UserCustomSettingsFrameClientsCommandes");

UserCustomSettingsFrameClientsCommandes::UserCustomSettingsFrameClientsCommandes()
    : UserCustomSettingsListFrame("UserCustomSettingsFrameClientsCommandes")
{
}

UserCustomSettingsFrameClientsCommandes::~UserCustomSettingsFrameClientsCommandes() = default;

Serializable* UserCustomSettingsFrameClientsCommandes::newInstance()
{
    return new UserCustomSettingsFrameClientsCommandes();
}

void UserCustomSettingsFrameClientsCommandes::sync()
{
    UserCustomSettingsListFrame::sync();
    // The key strings identify the stored values: with a renamed key, a layout saved earlier would
    // no longer be found.
    SContext::syncMember(context(), QStringLiteral("header_geometry_customers"), mHeaderGeometryCustomers);
    SContext::syncMember(context(), QStringLiteral("header_geometry_orders"), mHeaderGeometryOrders);
}

void UserCustomSettingsFrameClientsCommandes::copy(const Serializable* other)
{
    // The cast gives null for a null pointer as well as for settings of another class; in both
    // cases this object is left unchanged.
    const auto* source = dynamic_cast<const UserCustomSettingsFrameClientsCommandes*>(other);
    if (!source || source == this)
        return;
    UserCustomSettingsListFrame::copy(other);
    mHeaderGeometryCustomers = source->mHeaderGeometryCustomers;
    mHeaderGeometryOrders = source->mHeaderGeometryOrders;
    clearSmartListParent();
}

// Does nothing for another kind of widget, or while one of the two views is not built.
void UserCustomSettingsFrameClientsCommandes::restoreGeometry(QWidget* widget)
{
    auto* frame = qobject_cast<FrameEditionClientsCommandes*>(widget);
    if (!frame || !frame->viewCustomers() || !frame->viewOrders())
        return;
    for (auto list : {qMakePair(frame->viewCustomers()->dbView()->tableView(), mHeaderGeometryCustomers),
                      qMakePair(frame->viewOrders()->dbView()->tableView(), mHeaderGeometryOrders)}) {
        // Restoring comes before capping: the saved state brings its own widths, and the opposite
        // order would let them exceed the cap.
        restoreHeaderGeometry(list.first, list.second);
        capColumnWidths(list.first);
    }
    // Widths the merchant gave are kept, not fitted to the rows again.
    if (!mHeaderGeometryCustomers.isEmpty())
        frame->viewCustomers()->dbView()->setColumnsSizedByUser(true);
    // Each list is judged by its own state: with a saved orders layout and an empty customers one,
    // the orders alone are marked as sized by the user.
    if (!mHeaderGeometryOrders.isEmpty())
        frame->viewOrders()->dbView()->setColumnsSizedByUser(true);
}

void UserCustomSettingsFrameClientsCommandes::saveGeometry(QWidget* widget)
{
    auto* frame = qobject_cast<FrameEditionClientsCommandes*>(widget);
    if (!frame || !frame->viewCustomers() || !frame->viewOrders())
        return;
    saveHeaderGeometry(frame->viewCustomers()->dbView()->tableView(), mHeaderGeometryCustomers);
    saveHeaderGeometry(frame->viewOrders()->dbView()->tableView(), mHeaderGeometryOrders);
}
