#pragma once
// A message key found in source files by LangParser, with where it was found.

#include <QString>

class ItemLocalizable
{
public:
    ItemLocalizable() = default;
    ItemLocalizable(const QString& key, const QString& filePath, int line) : mKey(key), mFilePath(filePath), mLine(line) {}

    QString key() const { return mKey; }
    QString filePath() const { return mFilePath; }
    int line() const { return mLine; }

private:
    QString mKey;
    QString mFilePath;
    int mLine = 0;
};
