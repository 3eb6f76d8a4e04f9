/*
 * Keeps a dialog's geometry by one of two routes, exec() or the show and hide events, with mInExec
 * making sure a single run does not use both.
 */
#include "Dialog.h"

#include <QShowEvent>
#include <QVBoxLayout>

Dialog::Dialog(QWidget* parent, Qt::WindowFlags flags)
    : DialogBase(parent, flags)
    , mGeometryManager(this)
{
}

int Dialog::exec()
{
    mGeometryManager.restoreGeometry();
    // While this is set, the show and hide events raised inside the run leave the geometry alone,
    // since exec() restores and saves it itself.
    mInExec = true;
    const int result = DialogBase::exec();
    mInExec = false;
    mGeometryManager.saveGeometry();
    return result;
}

void Dialog::enableAutoSaveGeometry(const QString& key)
{
    mAutoSaveGeometry = true;
    mGeometryManager.setKey(key);
}

void Dialog::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, as when a minimised window is brought back,
    // and must not reset the geometry.
    if (mAutoSaveGeometry && !mInExec && !event->spontaneous())
        mGeometryManager.restoreGeometry();
    DialogBase::showEvent(event);
}

void Dialog::hideEvent(QHideEvent* event)
{
    if (mAutoSaveGeometry && !mInExec && !event->spontaneous())
        mGeometryManager.saveGeometry();
    DialogBase::hideEvent(event);
}

QVBoxLayout* Dialog::setVerticaleNullMarginLayout(QVBoxLayout*& content)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    content = new QVBoxLayout;
    content->setContentsMargins(11, 11, 11, 11);
    outer->addLayout(content, 1);
    return outer;
}

QVBoxLayout* Dialog::addMarginLayout(QVBoxLayout* outer)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(11, 0, 11, 11);
    outer->addLayout(layout);
    return layout;
}
