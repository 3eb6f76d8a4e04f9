#include "Dialog.h"

#include <QShowEvent>

Dialog::Dialog(QWidget* parent, Qt::WindowFlags flags)
    : DialogBase(parent, flags)
    , mGeometryManager(this)
{
}

int Dialog::exec()
{
    mGeometryManager.restoreGeometry();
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
