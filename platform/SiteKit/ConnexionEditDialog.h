#pragma once
// Editor of one wallet connection: the shop's address, the FTP access, the database and the
// shop's admin password. OK checks the input and saves through the wallet; a refused input or
// a failed save is said in the dialog, which stays open with what was typed. Cancel saves
// nothing. Passwords are masked unless "Show passwords" is ticked.

#include "DialogBase.h"
#include "ServerSettings.h"

class ConnexionWalletManager;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class ConnexionEditDialog : public DialogBase
{
    Q_OBJECT
public:
    // settings: the connection to edit (with its passwords), or a new one (no id).
    ConnexionEditDialog(QWidget* parent, const ServerSettings& settings, ConnexionWalletManager& wallet);

    // The connection as saved (its id given by the wallet when new).
    ServerSettings settings() const { return mSettings; }
    QString errorString() const;

    // Why the connection cannot be saved (for the user), empty when it can; `field` receives
    // the object name of the field to correct.
    static QString inputError(const ServerSettings& settings, QString* field = nullptr);
    // The hidden label in which the wallet's dialogs show an error.
    static QLabel* newErrorLabel(QWidget* parent);

public slots:
    void accept() override;

private:
    ServerSettings fromFields() const;
    QLineEdit* addLine(const QString& name, const QString& text);
    QLineEdit* addPassword(const QString& name, const QString& text);

    ConnexionWalletManager& mWallet;
    ServerSettings mSettings;
    QLineEdit* mName;
    QLineEdit* mUrl;
    QLineEdit* mFtpHost;
    QSpinBox* mFtpPort;
    QLineEdit* mFtpUser;
    QLineEdit* mFtpPassword;
    QLineEdit* mFtpFolder;
    QLineEdit* mSqlHost;
    QSpinBox* mSqlPort;
    QLineEdit* mSqlDatabase;
    QLineEdit* mSqlUser;
    QLineEdit* mSqlPassword;
    QLineEdit* mAdminPassword;
    QCheckBox* mShowPasswords;
    QLabel* mError;
};
