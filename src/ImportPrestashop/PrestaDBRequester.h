#pragma once
// Reads one PrestaShop installation's catalogue tables and product images through the
// requester script that it uploads into "presta_requester" (filled with the installation's
// database connection and a token of its own, see PrestaServerScripts). One requester serves
// one import; removeFromServer() takes the script off the host when the import ends, however
// it ends.
#include "PrestaInstallInfo.h"
#include "WebServerAPI.h"

#include <QJsonArray>

class PrestaDBRequester : public WebServerAPI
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

    // The image's path in its installation, "img/p/" + one folder per digit + id + ".jpg".
    static QString imagePath(qint64 imageId);

private:
    bool get(const QString& query, QByteArray& body);

    PrestaInstallInfo mInstall;
    QString mToken;
    QString mFillError;
};
