#include "LocalizerToolWidget.h"

#include <QCoreApplication>

QString LocalizerToolWidget::saveButtonLabel()
{
    return QCoreApplication::translate("LocalizerToolWidget", "Save");
}
