#pragma once
// The user's saved server connections (ConnexionWalletManager): listed, added, edited and
// removed (after a question). The dialog says which store keeps the passwords and shows the
// wallet's errors (a damaged store) without writing over anything.
//
// Wallet modes: ModeManage (0) edits the wallet and closes; ModeChoose (1) also lets the user
// pick a connection: OK loads it, passwords included, for getCurrentConnexion().
//
//   ConnexionWalletDialog wallet(this, ConnexionWalletDialog::ModeChoose, config);
//   if (wallet.exec() == QDialog::Accepted)
//       use(wallet.getCurrentConnexion());
//
// Test runs the server test (ServerTester with the dialog's configuration) on the selected
// connection, on a worker thread, and shows its result under the list.
//
// The application installs once the server test every connection must pass.

#include "ConnexionWalletManager.h"
#include "DialogBase.h"
#include "ServerSettings.h"
#include "ServerTesterConfig.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

class ConnexionWalletDialog : public DialogBase
{
    Q_OBJECT
public:
    enum WalletMode { ModeManage = 0, ModeChoose = 1 };

    explicit ConnexionWalletDialog(QWidget* parent = nullptr, int walletMode = ModeManage,
                                   const ServerTesterConfig& config = defaultServerTesterConfig());

    int walletMode() const { return mMode; }
    ServerTesterConfig serverTesterConfig() const { return mTesterConfig; }
    // The connection chosen (ModeChoose, after OK), with its passwords; empty otherwise.
    ServerSettings getCurrentConnexion() const { return mCurrent; }
    // The error shown, empty when none.
    QString errorString() const;
    // The last test's result, empty before a test; true while a test runs.
    QString testResult() const;
    bool isTesting() const { return mTesting; }

    static void setDefaultServerTesterConfig(const ServerTesterConfig& config);
    static ServerTesterConfig defaultServerTesterConfig();

public slots:
    void accept() override;
    void addConnexion();
    void editConnexion();
    void removeConnexion();
    void testConnexion();

private:
    // Lists the wallet again, selecting `id` when given.
    void reload(const QString& id = QString());
    void showError(const QString& error);
    void refreshButtons();
    QString selectedId() const;
    // The selected connection with its passwords; false (the error shown) when it cannot be read.
    bool loadSelected(ServerSettings& settings);

    int mMode;
    ServerTesterConfig mTesterConfig;
    ConnexionWalletManager mWallet;
    ServerSettings mCurrent;
    QListWidget* mList;
    QPushButton* mAdd;
    QPushButton* mEdit;
    QPushButton* mRemove;
    QPushButton* mTest;
    QLabel* mTestResult;
    bool mTesting = false;
    QLabel* mStore;
    QLabel* mError;
    QDialogButtonBox* mButtons;
};
