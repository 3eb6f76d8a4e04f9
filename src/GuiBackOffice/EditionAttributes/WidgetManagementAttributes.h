#pragma once
#include "ManagementTreeDialog.h"

// The management dialog of attribute groups and their attributes (a list for now).
class WidgetManagementAttributes : public ManagementTreeDialog
{
    Q_OBJECT
public:
    explicit WidgetManagementAttributes(QWidget* parent = nullptr);

public slots:
    void refresh() override;
};
