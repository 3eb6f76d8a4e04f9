#pragma once
// What the import puts on a merchant's host, noted in the user's settings folder
// ("presta_uploads/<id>.json": the connection's id, its FTP server, user and folder, and the
// files' paths; no password) before it is uploaded, so that a program killed during a
// discovery or an import has it removed at its next start. While a record's object lives, its
// process holds the record's lock ("<id>.lock"): no other program touches a record in use.
//
//   PrestaUploadRecord record;
//   if (!record.note(settings, "tm_api/presta_requester/DBImporter_x.php", &why)) refuse(why);
//   ... upload, use, remove ...
//   record.forget();                          // only once the files are gone from the host
//
//   PrestaUploadRecord::removeLeftoversInBackground();   // at program start
#include "ServerSettings.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

class PrestaUploadRecord
{
    Q_DECLARE_TR_FUNCTIONS(PrestaUploadRecord)

public:
    PrestaUploadRecord() = default;
    // Releases the lock; an unforgotten record stays for the next start.
    ~PrestaUploadRecord();
    PrestaUploadRecord(const PrestaUploadRecord&) = delete;
    PrestaUploadRecord& operator=(const PrestaUploadRecord&) = delete;

    // Notes that `path` (relative to the connection's FTP folder) is about to be put on the
    // host of `settings`; false with the reason when the record can't be written, and nothing
    // may then be uploaded.
    bool note(const ServerSettings& settings, const QString& path, QString* error);
    // The noted files are gone from the host: the record goes.
    void forget();

    // "<settings folder>/presta_uploads/".
    static QString folder();

    // Removes from their hosts the files of every record that no running program holds,
    // through the saved connection of the record (its password from the wallet); the record
    // goes once its files are gone. Returns the number of records left (host unreachable,
    // connection no longer saved), with the reasons in `problems`. Reads the wallet: call it
    // from the GUI thread.
    static int removeLeftovers(QStringList* problems = nullptr);
    // The same with the hosts reached on a thread of its own, so that a slow host delays
    // nothing; the thread is stopped and waited for when the application quits. Null when no
    // record is left over.
    static QThread* removeLeftoversInBackground();

private:
    struct Leftover;
    static std::vector<std::shared_ptr<Leftover>> claimLeftovers(QStringList* problems);
    static bool removeLeftover(Leftover& leftover, QString* problem);

    QString mId;
    std::unique_ptr<QLockFile> mLock;
    ServerSettings mSettings;
    QStringList mPaths;
};
