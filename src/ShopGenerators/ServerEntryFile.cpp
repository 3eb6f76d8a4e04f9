/*
 * Pairs a target path, made of a folder pattern and the file name, with content read from a
 * resource at each call.
 */
#include "ServerEntryFile.h"

ServerEntryFile::ServerEntryFile(const QString& fileName, const QString& resourcePath)
    : BaseFilePhp(WEBAPP_ENTRY), mFileName(fileName), mResourcePath(resourcePath)
{
}

ServerEntryFile::~ServerEntryFile() = default;

QString ServerEntryFile::filepath() const
{
    return baseResFolderPattern() + mFileName;
}

QByteArray ServerEntryFile::toFileData() const
{
    return readResourceContent(mResourcePath);
}
