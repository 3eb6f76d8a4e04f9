#pragma once
// The window in which the merchant maintains the attribute groups and their attributes; every
// change is written at once, so closing it discards nothing.

#include "Dialog.h"

class ViewButtonBox;
class ViewGroupAttributes;

class WidgetManagementAttributes : public Dialog
{
    Q_OBJECT
public:
    explicit WidgetManagementAttributes(QWidget* parent = nullptr);

    ViewGroupAttributes* groupView() const { return mView; }
    ViewButtonBox* buttonBox() const { return mButtons; }

public slots:
    void accept() override;

private:
    ViewGroupAttributes* mView;
    ViewButtonBox* mButtons;
};
