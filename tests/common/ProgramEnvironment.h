#pragma once
// The environment of the program started by a test: its folders (settings, data, documents,
// the desktop's own) private to home, as on a computer of its own; on the X server of display
// when one is given.
#include "ApplicationUtils.h"
#include "UserApplicationSettings.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment programTestEnvironment(const QString& home, const QString& display = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TM_LOG_FILE", "TM_DEVELOPER_MODE", "TM_QUALIF_MODE", "TM_DEVELOPER_MACHINE", "LD_DEBUG",
                             "QT_XCB_GL_INTEGRATION", "TM_TEST_CHILD", "TM_TEST_CLASS", "TM_TEST_SKIP_CLASSES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QString::fromLatin1(ApplicationUtils::ENV_DATA_DIR), home + QStringLiteral("/appdata"));
    environment.insert(QString::fromLatin1(ApplicationUtils::ENV_SETTINGS_DIR), home + QStringLiteral("/settings"));
    environment.insert(QString::fromLatin1(ApplicationUtils::ENV_DOCUMENTS_DIR), home + QStringLiteral("/documents"));
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    return environment;
}

// Makes `project` the last one opened by the program of programTestEnvironment(home): its
// project manager then offers it first.
inline void setLastOpenedProject(const QString& home, const QString& project)
{
    const QByteArray previous = qgetenv(ApplicationUtils::ENV_SETTINGS_DIR);
    qputenv(ApplicationUtils::ENV_SETTINGS_DIR, QFile::encodeName(home + QStringLiteral("/settings")));
    {
        UserApplicationSettings settings;
        settings.load();
        settings.addOpenedProject(project);
    }
    if (previous.isNull())
        qunsetenv(ApplicationUtils::ENV_SETTINGS_DIR);
    else
        qputenv(ApplicationUtils::ENV_SETTINGS_DIR, previous);
}
