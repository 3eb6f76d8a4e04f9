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
        ERROR_COMMUNICATION_FAILED = 19,
        ERROR_DATABASE_UNAVAILABLE = 20, // the shop's database did not answer: nothing was done
        ERROR_IN_PROGRESS = 21,          // the shop is still applying a batch sent under that id
        ERROR_JOIN_AGAIN = 22            // the project is behind what the shop remembers
    };

    // A code as a server sent it; one this program does not know (a later server's) is taken as a
    // failed communication: the enum holds no other value.
    static ErrorCode fromServer(int code)
    {
        switch (code) {
        case NO_ERROR:
        case ERROR_AUTHENTICATION:
        case ERROR_SERVER_UNREACHABLE:
        case ERROR_SERVER_OUTDATED:
        case ERROR_PHP_VERSION:
        case ERROR_SERVER_FILES:
        case ERROR_COMMUNICATION:
        case ERROR_DISK_FULL:
        case ERROR_SERVER_LOCKED:
        case ERROR_UPDATE_FAILED:
        case ERROR_COMMUNICATION_FAILED:
        case ERROR_DATABASE_UNAVAILABLE:
        case ERROR_IN_PROGRESS:
        case ERROR_JOIN_AGAIN:
            return ErrorCode(code);
        default:
            return ERROR_COMMUNICATION;
        }
    }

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
        case ERROR_DATABASE_UNAVAILABLE:
            return QCoreApplication::translate("ServerErrorCode",
                                               "The shop's database did not answer: what did not reach it stays to be "
                                               "sent, synchronise again in a while");
        case ERROR_IN_PROGRESS:
            return QCoreApplication::translate("ServerErrorCode", "The shop is still applying the data sent before");
        case ERROR_JOIN_AGAIN:
            return QCoreApplication::translate("ServerErrorCode",
                                               "This project has not synchronised for longer than the shop keeps its "
                                               "changes: join the shop again");
        default:
            return QString();
        }
    }
};

// Carried by the framework's queued events (GlobalNexaDBEventDispatcher::serverCodeSended).
Q_DECLARE_METATYPE(ServerErrorCode::ErrorCode)
