#pragma once
// File and folder helpers. Files are written atomically (QSaveFile). Removals refuse a path
// that is empty, relative, the root, the home folder or one of its parents (a wrong path
// must never wipe the user's files), and do not follow symbolic links.

#include <QByteArray>
#include <QFont>
#include <QString>

class FileUtils
{
public:
    // The whole file; empty when it is missing or unreadable. Qt resource paths (":/...")
    // work too. textMode converts line ends to "\n".
    static QByteArray readFileContent(const QString& path, bool textMode = false,
                                      QString* error = nullptr);
    // Writes the file through a temporary file renamed on success, so a failure leaves the old
    // content whole; missing parent folders are made.
    static bool writeFileContent(const QString& path, const QByteArray& content,
                                 QString* error = nullptr);
    // Makes the folder with its missing parents; true when it exists afterwards.
    static bool fileMkPath(const QString& path, QString* error = nullptr);
    // Copies the content of source (files and sub-folders) into target, made when missing.
    // overwrite: replace files that exist in target; otherwise they are kept.
    // Refuses a target inside source. Symbolic links to folders are not followed.
    static bool copyDir(const QString& source, const QString& target, bool overwrite = true,
                        QString* error = nullptr);
    // Removes what the folder holds, the folder itself stays; recursive: sub-folders too
    // (otherwise only files). A missing folder is a success.
    static bool removeContentDirectory(const QString& path, bool recursive = true,
                                       QString* error = nullptr);
    // The folder path shortened to fit width pixels of font: middle folders give way to "…"
    // first, then the text is elided in its middle.
    static QString elidedFolder(const QString& path, int width, const QFont& font = QFont());
    // True when path may be removed (see the header's note); sets error otherwise.
    static bool isRemovablePath(const QString& path, QString* error = nullptr);

    struct old
    {
        // Removes the folder; recursive: with its content (otherwise only when empty).
        // attempts: tries (at least 1), 100 ms apart, for files still held by another
        // process. A missing folder is a success.
        static bool removeDirectory(const QString& path, bool recursive = true,
                                    QString* error = nullptr, int attempts = 1);
    };
};
