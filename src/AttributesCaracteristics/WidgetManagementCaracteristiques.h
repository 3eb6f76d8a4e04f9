#pragma once
#include "ManagementTreeDialog.h"

// The management dialog of characteristics and their values (a list for now).
class WidgetManagementCaracteristiques : public ManagementTreeDialog
{
    Q_OBJECT
public:
    explicit WidgetManagementCaracteristiques(QWidget* parent = nullptr);

public slots:
    void refresh() override;
};
