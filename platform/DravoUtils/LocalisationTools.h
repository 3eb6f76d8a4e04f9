#pragma once
// Translated texts shared by the application's windows.

#include <QString>

class LocalisationTools
{
public:
    enum QtMessages {
        QT_MSG_PREFERENCES = 0, // title of the preferences window
    };

    static QString trQtMessages(QtMessages message);
};
