/*
 * Looks up shared window texts in the installed translations; unknown values give an empty string.
 */
#include "LocalisationTools.h"

#include <QCoreApplication>

QString LocalisationTools::trQtMessages(QtMessages message)
{
    switch (message) {
    case QT_MSG_PREFERENCES:
        return QCoreApplication::translate("LocalisationTools", "Preferences");
    }
    return QString();
}
