#pragma once
#include <QString>
#include <QStringList>

// One server pack: a name, a version and its entries (folders ending with "/" or file
// names, relative to the shop's web folder, in declaration order). Entries may hold the
// placeholder "{nexadb_folder}", resolved by resolvedEntries().
class PackDeclaration
{
public:
    PackDeclaration(const QString& name, int version) : mName(name), mVersion(version) {}

    PackDeclaration& operator<<(const QString& entry)
    {
        mEntries << entry;
        return *this;
    }

    QString name() const { return mName; }
    int version() const { return mVersion; }
    QStringList entries() const { return mEntries; }
    // The entries with "{nexadb_folder}" replaced by the framework's folder.
    QStringList resolvedEntries() const;

    static const QString PLACEHOLDER_NEXADB_FOLDER; // "{nexadb_folder}"
    static const QString NEXADB_FOLDER;             // "nexadb"

private:
    QString mName;
    int mVersion;
    QStringList mEntries;
};
