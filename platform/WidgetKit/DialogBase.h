#pragma once
// Base of the application's modal dialogs: the standard OK / Cancel box and placement.

#include <QDialog>

class QBoxLayout;
class QDialogButtonBox;

class DialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit DialogBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Appends an OK / Cancel box to layout, wired to accept() and reject(); the box is returned.
    QDialogButtonBox* addDialogBox_OkCancel(QBoxLayout* layout);
    // Appends a box with one Close button to layout; Close runs accept().
    QDialogButtonBox* addDialogBox_Close(QBoxLayout* layout);
    // Wires the OK and Cancel of a box built elsewhere (a designer form) to accept() and reject().
    void connectDialogBox_OkCancel(QDialogButtonBox* box);
    // Centres the dialog on the screen when there is no visible parent to centre it over.
    void fixCenterPositionIfParentIsNotVisible();
};
