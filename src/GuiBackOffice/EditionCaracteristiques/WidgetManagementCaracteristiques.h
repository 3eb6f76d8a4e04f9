#pragma once
// The window in which the merchant maintains the characteristics and their values; every change
// is written at once, so closing it discards nothing.

#include "Dialog.h"

class ViewButtonBox;
class ViewCaracteristiques;

class WidgetManagementCaracteristiques : public Dialog
{
    Q_OBJECT
public:
    explicit WidgetManagementCaracteristiques(QWidget* parent = nullptr);

    ViewCaracteristiques* view() const { return mView; }
    ViewButtonBox* buttonBox() const { return mButtons; }

public slots:
    void accept() override;

private:
    ViewCaracteristiques* mView;
    ViewButtonBox* mButtons;
};
