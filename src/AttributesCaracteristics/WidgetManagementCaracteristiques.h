#pragma once
#include "Dialog.h"

class QTreeWidget;

// The management dialog of characteristics and their values (a list for now).
class WidgetManagementCaracteristiques : public Dialog
{
    Q_OBJECT
public:
    explicit WidgetManagementCaracteristiques(QWidget* parent = nullptr);

    QTreeWidget* list() const { return mList; }

public slots:
    void refresh();

private:
    QTreeWidget* mList = nullptr;
};
