#pragma once
// The application's identity, set by main before the application object exists, and the
// routines run while it is built.

#include <QString>

class CoreApplicationUtils
{
public:
    // The name, company and version also go to QCoreApplication (they name the
    // standard data and settings folders).
    static void setApplicationCode(int code);
    static int applicationCode();
    static void setApplicationCompanyName(const QString& name);
    static QString applicationCompanyName();
    static void setApplicationName(const QString& name);
    static QString applicationName();
    static void setApplicationVersion(const QString& version);
    static QString applicationVersion();
    // Build hashes, e.g. "a364507a#6c4fcaec".
    static void setApplicationRevision(const QString& revision);
    static QString applicationRevision();
    // Resource path of the application icon.
    static QString iconApplication();

    // Pre-routine: registers the library's meta-types and hands the identity to
    // QCoreApplication. Safe to call more than once.
    static void initStartupVars();
    // Pre-routine for a dialog focus fault of macOS; nothing to do elsewhere.
    static void fixOSXDialogFocusBug();

    static const char* const ICON_APPLICATION;
};
