#pragma once
// Small file helpers for tests that prepare or inspect files on disk.
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings record whose elements nest `levels` deep: a parse that recurses per level
// overflows the stack on a few tens of thousands.
inline QByteArray deeplyNestedXml(int levels)
{
    return "<Serializable>" + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels) + "</Serializable>";
}

// Points the program's data, settings and documents folders into `root` (a temporary folder)
// and switches QStandardPaths to test mode, so a test never touches the user's files.
inline void useTestFolders(const QString& root)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TM_DATA_DIR", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("TM_SETTINGS_DIR", QFile::encodeName(root + QStringLiteral("/settings")));
    qputenv("TM_DOCUMENTS_DIR", QFile::encodeName(root + QStringLiteral("/documents")));
}
