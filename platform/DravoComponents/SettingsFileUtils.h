#pragma once
// Keeps a settings file that could not be read out of the way of the next save.

#include <QString>

class SettingsFileUtils
{
public:
    // Copies path to "<path>.damaged" ("<path>.damaged-2", ... when taken) and logs it.
    // Returns the copy's path, or an empty string when the copy could not be made.
    static QString keepDamagedCopy(const QString& path);
    // The first of "<path>.damaged", "<path>.damaged-2", ... that does not exist.
    static QString freeDamagedCopyPath(const QString& path);

    static const char* const DAMAGED_SUFFIX;
};
