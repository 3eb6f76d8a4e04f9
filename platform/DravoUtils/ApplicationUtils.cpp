/*
 * Works out the application's folders and on/off modes from environment variables, with standard
 * locations and an ini file as fallbacks. The path methods go through folder(), which also creates
 * the directory; the detect methods go through mode() to developerSetting(), which itself needs
 * the settings folder. Nothing is cached, so a change of variable or file shows at the next call.
 * The standard data and settings locations depend on the organization and application names, which
 * must therefore be set before the first call.
 */
#include "ApplicationUtils.h"

#include "LogUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

const char* const ApplicationUtils::ENV_DOCUMENTS_DIR = "TM_DOCUMENTS_DIR";
const char* const ApplicationUtils::ENV_DATA_DIR = "TM_DATA_DIR";
const char* const ApplicationUtils::ENV_SETTINGS_DIR = "TM_SETTINGS_DIR";
const char* const ApplicationUtils::ENV_DEVELOPER_MODE = "TM_DEVELOPER_MODE";
const char* const ApplicationUtils::ENV_QUALIF_MODE = "TM_QUALIF_MODE";
const char* const ApplicationUtils::ENV_DEVELOPER_MACHINE = "TM_DEVELOPER_MACHINE";
const char* const ApplicationUtils::DEVELOPER_SETTINGS_FILE = "developer.ini";

namespace {

QString folder(const char* variable, QStandardPaths::StandardLocation location)
{
    QString path = qEnvironmentVariable(variable);
    // A variable set to an empty text counts as unset here, unlike in developerSetting().
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        path = QDir::homePath();
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A failure is logged but the path is still returned, so a caller can't take the folder's
    // existence for granted.
    if (!QDir().mkpath(path))
        LOG_STREAM(2) << "can't make folder " << path;
    // cleanPath() strips a trailing slash except from a root such as "/", which must not become
    // "//".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool isOnText(const QString& text)
{
    // Spaces around the value and its case don't matter: " Yes " is on, while an empty text or "2"
    // is off.
    const QString value = text.trimmed().toLower();
    return value == QLatin1String("1") || value == QLatin1String("true")
           || value == QLatin1String("yes") || value == QLatin1String("on");
}

bool mode(const char* variable, const char* key)
{
    return isOnText(ApplicationUtils::developerSetting(variable, key));
}

} // namespace

QString ApplicationUtils::pathDocuments()
{
    return folder(ENV_DOCUMENTS_DIR, QStandardPaths::DocumentsLocation);
}

QString ApplicationUtils::pathDatas()
{
    // applicationDirPath() needs the application object. Before it exists the folder beside the
    // executable is not looked for, so the answer can differ from a later one.
    if (qEnvironmentVariableIsEmpty(ENV_DATA_DIR) && QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/data");
        if (QFileInfo(beside).isDir())
            return QDir::cleanPath(beside) + QLatin1Char('/');
    }
    return folder(ENV_DATA_DIR, QStandardPaths::AppDataLocation);
}

QString ApplicationUtils::pathApplicationSettings()
{
    return folder(ENV_SETTINGS_DIR, QStandardPaths::AppConfigLocation);
}

bool ApplicationUtils::detectDeveloperMode()
{
    return mode(ENV_DEVELOPER_MODE, "developer_mode");
}

bool ApplicationUtils::detectQualifMode()
{
    return mode(ENV_QUALIF_MODE, "qualif_mode");
}

bool ApplicationUtils::detectDeveloperModeOrQualifMode()
{
    return detectDeveloperMode() || detectQualifMode();
}

bool ApplicationUtils::detectDeveloperMachine()
{
    return mode(ENV_DEVELOPER_MACHINE, "developer_machine");
}

QString ApplicationUtils::developerSetting(const char* variable, const char* key)
{
    // A variable that is set but empty still wins over the file: it gives an empty text, which
    // switches a mode off whatever developer.ini says.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    // Asking for this path creates the settings folder when it is missing, even if there is no
    // file to read.
    const QString file = pathApplicationSettings() + QLatin1String(DEVELOPER_SETTINGS_FILE);
    if (!QFileInfo::exists(file))
        return QString();
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QLatin1String(key)).toString();
}

QString ApplicationUtils::labelDeveloperMode_QualifMode()
{
    const bool developer = detectDeveloperMode();
    const bool qualif = detectQualifMode();
    if (developer && qualif)
        return QStringLiteral("DEV + QUALIF");
    if (developer)
        return QStringLiteral("DEV MODE");
    if (qualif)
        return QStringLiteral("QUALIF MODE");
    return QString();
}

void ApplicationUtils::enableHightDPIMode()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}
