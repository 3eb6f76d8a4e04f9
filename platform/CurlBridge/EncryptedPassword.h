#pragma once
// A secret kept inside a settings record (a payment token, for instance): the record holds
// it sealed (AES-256-GCM) under a key of this user on this machine, so the record's file
// holds nothing readable. The key is generated at first use and kept in the SecretStore
// (desktop keyring or protected file) under "encrypted_password_key"; there is no built-in
// key. A record copied to another machine or user does not open there: value() is then
// empty and errorString() says why.
//
//   EncryptedPassword token;
//   token.setValue(text);            // false when the key cannot be had
//   QString clear = token.value();   // "" when empty or not readable here

#include "Serializable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class EncryptedPassword : public Serializable
{
    Q_DECLARE_TR_FUNCTIONS(EncryptedPassword)

public:
    EncryptedPassword();
    explicit EncryptedPassword(const QString& clearText);

    void sync() override;

    QString value() const;
    bool setValue(const QString& clearText);
    bool isEmpty() const { return mSealed.isEmpty(); }
    // False when a value is held but can't be opened here (sealed by another user or on
    // another computer, or the key is damaged): it must be typed again on this computer.
    bool opensHere() const { return mSealed.isEmpty() || !value().isEmpty(); }
    QString errorString() const { return mError; }

    static const char* const KEY_NAME;

private:
    QByteArray mSealed;
    mutable QString mError;
};
