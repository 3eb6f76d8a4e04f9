/*
 * Routes button clicks to a view's slots and keeps the buttons enabled in step with the view's
 * selection. Both links to the view are resolved by name at run time, so a view needs no common
 * base class; a missing signal or slot is logged, not fatal. The view reports its count to
 * onSelectionCountChanged(), which stores it and lets updateButtons() apply isRoleEnabled() to the
 * registered buttons. A click goes the other way, through triggerRole() to the slot that
 * slotOfRole() names. View and buttons are held by QPointer, so they may be destroyed before this
 * object.
 */
#include "ViewButtonBox.h"

#include "LogUtils.h"
#include "WidgetKitFileResources.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

ViewButtonBox::ViewButtonBox(QWidget* parent) : QWidget(parent)
{
    // Holds no widget of its own: the buttons live where their owner put them.
    setFixedSize(0, 0);
    hide();
}

QByteArray ViewButtonBox::slotOfRole(int role)
{
    switch (role) {
    case ROLE_ADD:
        return QByteArrayLiteral("addDocument");
    case ROLE_REMOVE:
        return QByteArrayLiteral("removeSelectedDocuments");
    case ROLE_EDIT:
        return QByteArrayLiteral("editSelectedDocuments");
    case ROLE_DUPLICATE:
        return QByteArrayLiteral("duplicateSelectedDocuments");
    default:
        return QByteArray();
    }
}

void ViewButtonBox::connectWidgetSelection(QWidget* view)
{
    // Drops the old view's connections to this object; otherwise its selection would go on
    // changing the count, and connecting the same view twice would deliver each change twice.
    if (mView)
        disconnect(mView, nullptr, this, nullptr);
    mView = view;
    // A selection the new view already has is not read: roles that need one stay disabled until
    // the view next emits its signal.
    mSelectionCount = 0;
    if (view) {
        if (view->metaObject()->indexOfSignal("selectionCountChanged(int)") >= 0)
            connect(view, SIGNAL(selectionCountChanged(int)), this, SLOT(onSelectionCountChanged(int)));
        else
            LOG_STREAM(4) << "ViewButtonBox: " << view->metaObject()->className() << " has no selectionCountChanged(int)";
    }
    updateButtons();
}

void ViewButtonBox::addButton(int role, QAbstractButton* button)
{
    if (!button)
        return;
    if (slotOfRole(role).isEmpty()) {
        LOG_STREAM(4) << "ViewButtonBox: unknown role " << role;
        return;
    }
    mButtons[role].append(button);
    // The lambda captures the role, not the button. With this object as context, the connection
    // ends when either side is destroyed.
    connect(button, &QAbstractButton::clicked, this, [this, role]() { triggerRole(role); });
    button->setEnabled(isRoleEnabled(role));
}

QIcon ViewButtonBox::iconFadedWhenDisabled(const QString& path)
{
    // The style's own disabled look greys the icon, which leaves a grey icon as it was.
    QIcon icon(path);
    const QPixmap normal(path);
    if (!normal.isNull()) {
        QPixmap faded(normal.size());
        // The pixmap size is in device pixels, so the copy needs the same ratio: a 64 pixel image
        // of ratio 2 is drawn 32 units wide, and on a copy of ratio 1 it would fill a quarter of
        // it.
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.3);
        painter.drawPixmap(0, 0, normal);
        painter.end();
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}

QToolButton* ViewButtonBox::addToolButton(int role, const QString& iconFile, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(iconFadedWhenDisabled(WidgetKitFileResources::iconMiscPath() + iconFile));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    addButton(role, button);
    return button;
}

QList<QAbstractButton*> ViewButtonBox::buttons(int role) const
{
    QList<QAbstractButton*> list;
    // Buttons destroyed since their registration leave null entries in the list, which are skipped
    // here and in updateButtons().
    for (const QPointer<QAbstractButton>& button : mButtons.value(role)) {
        if (button)
            list << button.data();
    }
    return list;
}

bool ViewButtonBox::isRoleEnabled(int role) const
{
    switch (role) {
    case ROLE_ADD:
        return true;
    case ROLE_REMOVE:
    case ROLE_EDIT:
    case ROLE_DUPLICATE:
        return mSelectionCount >= 1;
    default:
        return false;
    }
}

bool ViewButtonBox::triggerRole(int role)
{
    // The enabled state is checked again because this is a public slot, which can be called
    // without a button.
    if (!mView || !isRoleEnabled(role))
        return false;
    const QByteArray slot = slotOfRole(role);
    // A direct call: the slot has finished when this returns. True means that the slot was found
    // and run, not that it changed anything.
    if (!QMetaObject::invokeMethod(mView, slot.constData(), Qt::DirectConnection)) {
        LOG_STREAM(4) << "ViewButtonBox: " << mView->metaObject()->className() << " has no slot " << slot;
        return false;
    }
    return true;
}

void ViewButtonBox::onSelectionCountChanged(int count)
{
    mSelectionCount = qMax(0, count);
    updateButtons();
}

void ViewButtonBox::updateButtons()
{
    for (auto it = mButtons.constBegin(); it != mButtons.constEnd(); ++it) {
        const bool enabled = isRoleEnabled(it.key());
        for (const QPointer<QAbstractButton>& button : it.value()) {
            if (button)
                button->setEnabled(enabled);
        }
    }
}
