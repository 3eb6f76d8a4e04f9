#pragma once
// Codes the shop server answers a synchronisation with (0: no error).
#include <QCoreApplication>
#include <QMetaType>
#include <QString>

class ServerErrorCode
{
public:
    enum ErrorCode {
        NO_ERROR = 0,
        ERROR_AUTHENTICATION = 1,
        ERROR_SERVER_UNREACHABLE = 2,
        ERROR_SERVER_OUTDATED = 7,
        ERROR_PHP_VERSION = 9,
        ERROR_SERVER_FILES = 14,
        ERROR_COMMUNICATION = 15,
        ERROR_DISK_FULL = 16,
        ERROR_SERVER_LOCKED = 17,
        ERROR_UPDATE_FAILED = 18,
        ERROR_COMMUNICATION_FAILED = 19
    };

    // The server's own wording of the codes that have one; empty for the others.
    static QString errorToString(ErrorCode code)
    {
        switch (code) {
        case ERROR_AUTHENTICATION:
            return QCoreApplication::translate("ServerErrorCode", "Authentication on the server failed");
        case ERROR_SERVER_UNREACHABLE:
            return QCoreApplication::translate("ServerErrorCode", "The server cannot be reached");
        case ERROR_SERVER_FILES:
            return QCoreApplication::translate("ServerErrorCode", "Files of the server are missing or damaged");
        case ERROR_DISK_FULL:
            return QCoreApplication::translate("ServerErrorCode", "The server has no space left");
        default:
            return QString();
        }
    }
};

// Carried by the framework's queued events (GlobalNexaDBEventDispatcher::serverCodeSended).
Q_DECLARE_METATYPE(ServerErrorCode::ErrorCode)
