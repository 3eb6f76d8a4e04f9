/*
 * Shows a modal message box and turns whatever ends it into a standard button. The public
 * functions differ in icon and all go through run(), which builds a DravoBox on the stack, picks
 * its escape button with negativeButton() and reads the result after exec(). For a question
 * without a negative button, DravoBox lets Escape and closing end the box with no button clicked,
 * which run() reports as NoButton.
 */
#include "MessageBoxDravo.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// QMessageBox makes its only button the escape button, which for a question could be Yes.
// Without a negative button, Escape and closing the window leave the box with no button.
class DravoBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    // Set by run() before exec(), for questions alone. Other boxes keep QMessageBox's own choice,
    // so Escape in an information box with a single Ok answers Ok.
    bool mNoEscapeButton = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (mNoEscapeButton && event->matches(QKeySequence::Cancel)) {
            // Calling QDialog directly ends the box with no clicked button; the QMessageBox
            // handler would click the escape button it detected, such as a lone Yes.
            QDialog::reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (mNoEscapeButton) {
            // The QMessageBox handler would record its detected escape button as clicked, or
            // refuse to close when it has detected none.
            QDialog::closeEvent(event);
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

QAbstractButton* negativeButton(const QMessageBox& box)
{
    const QMessageBox::StandardButton order[] = { QMessageBox::Cancel, QMessageBox::No,
                                                  QMessageBox::Abort, QMessageBox::Close,
                                                  QMessageBox::Ignore, QMessageBox::NoToAll };
    // The first match wins: with Yes, No and Cancel in the box, Escape answers Cancel, not No.
    for (QMessageBox::StandardButton candidate : order) {
        if (QAbstractButton* button = box.button(candidate))
            return button;
    }
    return nullptr;
}

} // namespace

MessageBoxDravo::StandardButton MessageBoxDravo::warning(QWidget* parent, const QString& title,
                                                         const QString& text, StandardButtons buttons,
                                                         StandardButton defaultButton)
{
    return run(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

MessageBoxDravo::StandardButton MessageBoxDravo::question(QWidget* parent, const QString& title,
                                                          const QString& text, StandardButtons buttons,
                                                          StandardButton defaultButton)
{
    return run(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

MessageBoxDravo::StandardButton MessageBoxDravo::question(QWidget* parent, const QString& title,
                                                          const QString& text, StandardButtons buttons,
                                                          StandardButton defaultButton,
                                                          QPointer<QMessageBox>* shown)
{
    return run(QMessageBox::Question, parent, title, text, buttons, defaultButton, shown);
}

MessageBoxDravo::StandardButton MessageBoxDravo::information(QWidget* parent, const QString& title,
                                                             const QString& text,
                                                             StandardButtons buttons,
                                                             StandardButton defaultButton)
{
    return run(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

MessageBoxDravo::StandardButton MessageBoxDravo::run(QMessageBox::Icon icon, QWidget* parent,
                                                     const QString& title, const QString& text,
                                                     StandardButtons buttons,
                                                     StandardButton defaultButton,
                                                     QPointer<QMessageBox>* shown)
{
    // A box without buttons would give the user nothing to press.
    if (buttons == QMessageBox::NoButton)
        buttons = QMessageBox::Ok;
    DravoBox box(icon, title, text, buttons, parent);
    // Messages name products, categories and customers as the merchant or the shop typed
    // them: never read as markup.
    box.setTextFormat(Qt::PlainText);
    // A default that is not among the buttons is ignored: No asked for in a box with only Ok
    // changes nothing.
    if (defaultButton != QMessageBox::NoButton && box.button(defaultButton))
        box.setDefaultButton(defaultButton);
    QAbstractButton* escape = negativeButton(box);
    if (escape)
        box.setEscapeButton(escape);
    else if (icon == QMessageBox::Question)
        box.mNoEscapeButton = true;

    // The box lives in this stack frame, so the caller's pointer is useful only during exec(); it
    // turns null when the box is destroyed on return.
    if (shown)
        *shown = &box;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // No button is recorded when the box was rejected from code or through DravoBox. With Yes and
    // No this returns No; with Yes alone, NoButton.
    if (!clicked)
        return escape ? box.standardButton(escape) : QMessageBox::NoButton;
    return box.standardButton(clicked);
}
