#pragma once
// What a project knows of the server its shop is installed on: the wallet connection it was
// installed with (by id: the connection and its passwords stay in the wallet) and the shop's
// address. Kept in the project folder beside its descriptor, in FILE_NAME:
//   {"format": 1, "connexion_id": <wallet id>, "shop_url": "https://host/folder/", "installed": <bool>}
// No password, key or token ever goes there, so a copy or backup of the project holds no secret.
#include <QCoreApplication>
#include <QString>

class Errorable;

class NexaDBInformation
{
    Q_DECLARE_TR_FUNCTIONS(NexaDBInformation)
public:
    static const QString FILE_NAME; // "server.nexadb"
    static const int FORMAT = 1;

    QString connexionId() const { return mConnexionId; }
    void setConnexionId(const QString& id) { mConnexionId = id; }
    QString shopUrl() const { return mShopUrl; }
    void setShopUrl(const QString& url) { mShopUrl = url; }
    bool isInstalled() const { return mInstalled; }
    void setInstalled(bool installed) { mInstalled = installed; }

    // Installed, with a connection and an address.
    bool isConnectedToCloud() const { return mInstalled && !mConnexionId.isEmpty() && !mShopUrl.isEmpty(); }

    // Reads the file of the project folder `projectDir`; an absent file gives an empty
    // information (not connected). False, with the reason in `error`, for an unreadable file.
    static bool load(const QString& projectDir, NexaDBInformation* information, Errorable* error);
    // Writes the file whole (never half-written). False, with the reason in `error`.
    bool save(const QString& projectDir, Errorable* error) const;
    // Removes the file. False, with the reason in `error`, when it stays.
    static bool remove(const QString& projectDir, Errorable* error);

private:
    QString mConnexionId;
    QString mShopUrl;
    bool mInstalled = false;
};
