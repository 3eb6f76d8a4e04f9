#pragma once
// The user's saved server connections (ServerSettings).
//
// Each connection is "<id>.xml" in folderSettings() and holds no password; its FTP, database
// and admin passwords go together to the SecretStore (desktop keyring, else the protected
// file) under "connexion/<id>". storeKind() and storeDescription() say which store is used,
// for the wallet dialog to tell the user. Nothing secret is logged.
//
//   ConnexionWalletManager wallet;
//   if (!wallet.save(settings))          // gives a new connection its id
//       show(wallet.errorString());
//   project.setConnexionId(settings.connexionId());   // the project keeps the id only
//   ...
//   wallet.load(id, settings);           // false: unknown id, or a damaged store

#include "SecretStore.h"
#include "ServerSettings.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class ConnexionWalletManager
{
    Q_DECLARE_TR_FUNCTIONS(ConnexionWalletManager)

public:
    ConnexionWalletManager();

    // The wallet's folder: the user's settings folder + "connexion_wallet/" (made when missing).
    static QString folderSettings();

    // The saved connections' ids, sorted.
    QStringList connexionIds() const;
    // Saves the connection and its passwords; a connection without id gets a new one.
    bool save(ServerSettings& settings);
    // False for an unknown id or a store that cannot be read (errorString() says which);
    // settings is then unchanged.
    bool load(const QString& id, ServerSettings& settings);
    // The connection without its passwords (for listing): the store is not read.
    bool loadWithoutPasswords(const QString& id, ServerSettings& settings);
    // Forgets the connection and its passwords; an unknown id succeeds.
    bool remove(const QString& id);

    SecretStore::Kind storeKind() const { return mStore.kind(); }
    QString storeDescription() const { return mStore.description(); }
    QString errorString() const { return mError; }

    // An id the wallet could have made (letters, digits, "-"): never a path.
    static bool isValidId(const QString& id);
    // The file of a connection: folderSettings() + "<id>.xml".
    static QString filePath(const QString& id);

private:
    bool fail(const QString& reason);
    static QString secretName(const QString& id);

    SecretStore mStore;
    QString mError;
};
