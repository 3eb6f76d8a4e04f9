#pragma once
#include "Dialog.h"

class QTreeWidget;

// The management dialog of attribute groups and their attributes (a list for now).
class WidgetManagementAttributes : public Dialog
{
    Q_OBJECT
public:
    explicit WidgetManagementAttributes(QWidget* parent = nullptr);

    QTreeWidget* list() const { return mList; }

public slots:
    void refresh();

private:
    QTreeWidget* mList = nullptr;
};
