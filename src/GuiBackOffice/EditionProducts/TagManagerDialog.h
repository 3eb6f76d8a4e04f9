#pragma once
// A plain dialog around the framework's tag manager panel, closed with its Close button.

#include "Dialog.h"

class TagManagerDialog : public Dialog
{
    Q_OBJECT
public:
    explicit TagManagerDialog(QWidget* parent = nullptr);
};
