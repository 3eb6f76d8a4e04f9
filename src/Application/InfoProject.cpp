/*
 * Reads and writes a small one-field file through Serializable: sync() ties the address to its
 * key, and writeInFolder() tries an existing file before replacing it.
 */
#include "InfoProject.h"

#include "LogUtils.h"
#include "SettingsFileUtils.h"

#include <QFileInfo>

const QString InfoProject::FILE_NAME = QStringLiteral("infos_project.xml");

InfoProject::InfoProject()
    : Serializable(false)
{
}

void InfoProject::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("url_address"), mUrlAddress);
}

QString InfoProject::filePath(const QString& folder)
{
    return folder + FILE_NAME;
}

bool InfoProject::writeInFolder(const QString& folder, QString* error)
{
    const QString path = filePath(folder);
    if (QFileInfo::exists(path)) {
        // A separate object does the trial read, so the address waiting in this one isn't
        // overwritten by the old value.
        InfoProject current;
        QString readError;
        if (!current.read(path, &readError)) {
            LOG_STREAM(2) << "project information file can't be read: " << readError;
            if (SettingsFileUtils::keepDamagedCopy(path).isEmpty()) {
                if (error)
                    *error = readError;
                return false;
            }
        }
    }
    return write(path, error);
}
