#pragma once
#include "Dialog.h"

class QTreeWidget;
class QTreeWidgetItem;

// A management dialog showing a two-level tree (groups and their items) with a Close button.
// Subclasses fill the tree in refresh(), which the constructor of the subclass calls.
class ManagementTreeDialog : public Dialog
{
    Q_OBJECT
public:
    ManagementTreeDialog(QWidget* parent, const QString& title);

    QTreeWidget* list() const { return mList; }

public slots:
    virtual void refresh() = 0;

protected:
    // Adds an item under `parent` (a top-level item when null) carrying `sqlId` in Qt::UserRole.
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& text, long long sqlId);

    QTreeWidget* mList = nullptr;
};
