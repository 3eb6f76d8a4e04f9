#pragma once
// The application's modal message boxes. Each returns the button pressed.
//
// Escape or closing the window answers with the box's negative button (Cancel, then No, Abort,
// Close, Ignore, NoToAll). A question with no negative button answers QMessageBox::NoButton:
// a question is never answered Yes unless the user pressed Yes.

#include <QMessageBox>
#include <QPointer>

class MessageBoxDravo
{
public:
    using StandardButton = QMessageBox::StandardButton;
    using StandardButtons = QMessageBox::StandardButtons;

    static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                  StandardButtons buttons = QMessageBox::Ok,
                                  StandardButton defaultButton = QMessageBox::NoButton);
    static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                   StandardButton defaultButton = QMessageBox::NoButton);
    // The same, `shown` pointing at the box while it is asked: rejecting it answers as Escape.
    static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                   StandardButtons buttons, StandardButton defaultButton,
                                   QPointer<QMessageBox>* shown);
    static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                      StandardButtons buttons = QMessageBox::Ok,
                                      StandardButton defaultButton = QMessageBox::NoButton);

private:
    static StandardButton run(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                              const QString& text, StandardButtons buttons,
                              StandardButton defaultButton, QPointer<QMessageBox>* shown = nullptr);
};
