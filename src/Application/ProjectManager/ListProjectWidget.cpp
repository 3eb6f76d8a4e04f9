/*
 * Fills the list with the recent projects, and turns a click on an entry's buttons into a
 * selection signal or a removal from the settings. refreshProjects() reads each project's
 * information file once, so that the delegate paints from item data without going to disk.
 */
#include "ListProjectWidget.h"

#include "InfoProject.h"
#include "ListProjectDelegate.h"
#include "UserApplicationSettings.h"

ListProjectWidget::ListProjectWidget(QWidget* parent)
    : ListWithRemovableItemWidget(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new ListProjectDelegate(this));
    connect(this, &ListWithRemovableItemWidget::itemRemoved, this, &ListProjectWidget::onProjectRemoved);
    connect(this, &ListWithRemovableItemWidget::itemButtonClicked, this, &ListProjectWidget::onProjectOpen);
    setTextElideMode(Qt::ElideLeft);
    setMouseTracking(true);
}

void ListProjectWidget::refreshProjects()
{
    const QStringList projects = UserApplicationSettings::settings()->listOpenedProjects();
    for (const QString& path : projects) {
        auto* item = new QListWidgetItem;
        item->setData(ROLE_DATA, path);
        InfoProject info;
        // The file name is appended directly, so the stored project paths must end with "/".
        if (info.read(path + InfoProject::FILE_NAME)) {
            item->setData(ROLE_INFO_AVAILABLE, true);
            item->setData(ROLE_URL, info.mUrlAddress);
        } else {
            item->setData(ROLE_INFO_AVAILABLE, false);
        }
        item->setData(Qt::ToolTipRole, path);
        addRemovableItem(item);
    }
}

void ListProjectWidget::onProjectOpen(const QString& path)
{
    emit itemSelected(path);
}

void ListProjectWidget::onProjectRemoved(const QString& path)
{
    // Changes the settings only; ListWidgetRemovableItem deletes the list item itself, after its
    // itemRemoved signal.
    UserApplicationSettings::settings()->removeFromOpenedProjects(path);
}
