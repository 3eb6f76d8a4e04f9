#pragma once
// The information file of a project folder ("infos_project.xml"): the web address at which
// the shop was last installed, readable without opening the project.

#include "Serializable.h"

#include <QString>

class InfoProject : public Serializable
{
public:
    InfoProject();

    void sync() override;

    // folder ends with "/".
    static QString filePath(const QString& folder);
    // Writes the file into folder. An existing file that cannot be read is copied aside
    // ("<file>.damaged") first; when that copy fails nothing is written.
    bool writeInFolder(const QString& folder, QString* error = nullptr);

    // Empty when the shop was never installed.
    QString mUrlAddress;

    static const QString FILE_NAME;
};
