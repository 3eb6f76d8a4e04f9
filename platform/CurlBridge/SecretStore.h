#pragma once
// Where the user's secrets live (server passwords, the key of EncryptedPassword): never in a
// project folder, never in a log.
//
// Two stores, chosen once per process:
// - Keyring: the desktop keyring through QtKeychain, when the program is built with it and a
//   keyring service answers. One entry per name, under the service "TessalineMarket".
// - ProtectedFile: otherwise, "secrets.json" in the user's settings folder
//   (ApplicationUtils::pathApplicationSettings() + "secrets/", folder mode 0700), mode 0600,
//   replaced whole through QSaveFile with its permissions set before anything is written.
//   Each value is sealed with AES-256-GCM under a key generated at first use and kept beside
//   it in "secrets.key" (0600): the file holds no secret in clear, but anyone who can read
//   the user's files can read both, as with an unlocked keyring.
// The environment variable TM_SECRET_STORE=file forces the protected file (tests, machines
// whose keyring blocks).
//
// A store that cannot be read (not JSON, a value that does not open, a key file missing
// beside existing secrets) is reported through errorString() and never overwritten: writes
// are refused until the user repairs or removes it.
//
// Use from the GUI thread (the keyring answers through the event loop).

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVariantMap>

class SecretStore
{
    Q_DECLARE_TR_FUNCTIONS(SecretStore)

public:
    enum Kind { Keyring, ProtectedFile };

    // folder: where the protected file lives; empty gives the user's settings folder.
    explicit SecretStore(const QString& folder = QString());

    Kind kind() const { return mKind; }
    // For the user: which store holds the secrets (the file's path for the protected file).
    QString description() const;
    QString filePath() const;

    // False on failure with errorString() set; a missing entry is no failure: value is then
    // empty and found (when given) false.
    bool read(const QString& name, QByteArray& value, bool* found = nullptr);
    bool write(const QString& name, const QByteArray& value);
    // Removing a missing entry succeeds.
    bool remove(const QString& name);

    QString errorString() const { return mError; }

    // The encryption library, loaded by the first call (not with the program); false with reason
    // set when it cannot be loaded.
    static bool cryptoReady(QString* reason);
    // Random bytes from the system's generator; empty on failure.
    static QByteArray randomBytes(int size);
    // AES-256-GCM with a random nonce: nonce + cipher text + tag. key has 32 bytes.
    static QByteArray seal(const QByteArray& key, const QByteArray& plain);
    // False when blob was not sealed with key or was altered.
    static bool open(const QByteArray& key, const QByteArray& blob, QByteArray& plain);

    static const char* const ENV_STORE;
    static const int KEY_SIZE = 32;

private:
    bool fail(const QString& reason);
    // The protected file.
    bool loadFile(QVariantMap& entries, QByteArray& key, bool createKey);
    bool saveFile(const QVariantMap& entries);
    bool writeProtected(const QString& path, const QByteArray& data);
    QString keyPath() const;

    Kind mKind;
    QString mFolder;
    QString mError;
};
