/*
 * Gives dialogs their standard button boxes and a starting position. The two add functions create
 * a box owned by the dialog and place it in the layout, if there is one.
 */
#include "DialogBase.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>

DialogBase::DialogBase(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

QDialogButtonBox* DialogBase::addDialogBox_OkCancel(QBoxLayout* layout)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connectDialogBox_OkCancel(box);
    if (layout)
        layout->addWidget(box);
    return box;
}

QDialogButtonBox* DialogBase::addDialogBox_Close(QBoxLayout* layout)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so the box emits rejected(); wired to accept(), it makes
    // exec() return Accepted.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::accept);
    if (layout)
        layout->addWidget(box);
    return box;
}

void DialogBase::connectDialogBox_OkCancel(QDialogButtonBox* box)
{
    if (!box)
        return;
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DialogBase::fixCenterPositionIfParentIsNotVisible()
{
    const QWidget* parent = parentWidget();
    if (parent && parent->isVisible())
        return; // Qt centres a dialog over its visible parent by itself.
    // A hidden parent still tells which screen to use; without a parent it is the one under the
    // cursor. screenAt() gives null when the cursor is on no screen, hence the fallback to the
    // primary one.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize dialogSize = size().isValid() && !size().isEmpty() ? size() : sizeHint();
    QRect rect(QPoint(), dialogSize);
    rect.moveCenter(screen->availableGeometry().center());
    move(rect.topLeft());
}
