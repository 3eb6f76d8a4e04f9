#pragma once
// A script of the import on the merchant's host (the discoverer or the database requester):
// uploaded under a name used once, noted in the settings folder before anything is put on the
// host (PrestaUploadRecord), and its note dropped once removeFromServer() has taken every file
// off the host again. Calls go by POST with the token in the body, never in the address.
#include "PrestaUploadRecord.h"
#include "WebServerAPI.h"

#include <QList>
#include <QPair>

class PrestaHostScript : public WebServerAPI
{
    Q_OBJECT
public:
    PrestaHostScript(const ServerSettings& settings, const QString& folderBase, QObject* parent);

    bool removeFromServer() override;

    // The host's clock minus this computer's, in seconds, as far as the host told it (0 until
    // a script refuses a call for time): a script's deadline is written on the host's clock.
    qint64 hostClockOffset() const { return mHostClockOffset; }
    // Before the first upload: the script is written for it.
    void setHostClockOffset(qint64 seconds);

    // The script's file name on the host (new for each upload) and its path from the FTP folder.
    QString scriptName() const { return mScriptName; }
    QString scriptPath() const { return apiFolder() + QLatin1Char('/') + mScriptName; }

protected:
    // A new name and script (with its deadline) for the next upload.
    virtual void prepareUpload() = 0;
    // The next upload goes under `name`.
    void setUploadName(const QString& name);
    // Notes then uploads the script unless it is on the host already; false with error().
    bool upload();
    // Notes then writes `data` as `name` beside the script; false with error().
    bool putNotedFile(const QString& name, const QByteArray& data);
    // POST of `fields` with `token` to the script; `body` gets the answer. False with error()
    // when the host can't be reached or answers with an HTTP error.
    bool post(const QString& token, const QList<QPair<QString, QString>>& fields, QByteArray& body);
    bool isUploaded() const { return mUploaded; }
    // The deadline of a script uploaded now, on the host's clock.
    qint64 uploadDeadline() const;
    // Takes the host's clock from a script's refusal for time (`body`); true when it differs
    // from the one the deadlines were written on, so that a fresh upload would serve.
    bool learnHostClock(const QByteArray& body);

private:
    bool note(const QString& path);

    PrestaUploadRecord mRecord;
    QString mScriptName;
    bool mUploaded = false;
    qint64 mHostClockOffset = 0;
};
