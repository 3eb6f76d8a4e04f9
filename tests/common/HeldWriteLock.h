#pragma once
// Another program's connection to a project's file, holding its write lock (a write transaction)
// while it lives or until letGo().
#include <QFile>
#include <QString>

#include <sqlite3.h>

class HeldWriteLock
{
public:
    explicit HeldWriteLock(const QString& filePath)
    {
        mHeld = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &mDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldWriteLock()
    {
        letGo();
        sqlite3_close(mDb);
    }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    bool isHeld() const { return mHeld; }
    void letGo()
    {
        if (mHeld)
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        mHeld = false;
    }

private:
    sqlite3* mDb = nullptr;
    bool mHeld = false;
};
