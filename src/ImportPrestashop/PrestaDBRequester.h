#pragma once
// Reads one PrestaShop installation's catalogue tables and product images through the
// requester script that it uploads into "presta_requester", filled with the installation's
// database connection and a token of its own (see PrestaServerScripts), under a name used
// once. One requester serves one import; removeFromServer() tells the script that the import
// is over (it refuses every call from then on) and takes it off the host when the import ends,
// however it ends. A script that has expired meanwhile (idle past its limit, or past its
// deadline) is replaced by a fresh upload once, its deadline on the host's clock.
#include "PrestaHostScript.h"
#include "PrestaInstallInfo.h"

#include <QJsonArray>

class PrestaDBRequester : public PrestaHostScript
{
    Q_OBJECT
public:
    PrestaDBRequester(const ServerSettings& settings, const PrestaInstallInfo& install, QObject* parent = nullptr);

    // One page of the remote table `table` (named without prefix): at most `limit` rows from
    // `offset`, in key order. False with error() when the table can't be read.
    bool sendRequest(QJsonArray& rows, const QString& table, int offset, int limit);
    // The file of the product image `imageId` (img/p/1/2/12.jpg for 12); false with error()
    // when there is none or it is no image.
    bool getImage(QByteArray& bytes, qint64 imageId);
    // Whether the last getImage() failed because the host has no such file.
    bool imageMissing() const { return mImageMissing; }
    // Whether the last getImage() failed because the host's file is no image.
    bool imageNotAnImage() const { return mImageNotAnImage; }

    bool removeFromServer() override;

    // How long the script serves after its last call before refusing everyone
    // (PrestaServerScripts::REQUESTER_IDLE_SECONDS); set before the first call.
    void setIdleLimit(int seconds);

    // The image's path in its installation, "img/p/" + one folder per digit + id + ".jpg".
    static QString imagePath(qint64 imageId);

protected:
    // A new name, token and script for the next upload.
    void prepareUpload() override;

private:
    bool mImageMissing = false;
    bool mImageNotAnImage = false;
    // One call to the script, uploaded first when needed, again once when it has expired.
    bool call(const QList<QPair<QString, QString>>& fields, QByteArray& body);

    PrestaInstallInfo mInstall;
    int mIdleSeconds;
    QString mToken;
    QString mFillError;
};
