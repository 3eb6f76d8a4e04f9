/*
 * Shows the saved connections in a list and runs the add, edit, remove and test actions on them. A
 * row holds just a label and the connection's id; an action that needs the connection's data reads
 * it again from the wallet by that id. Successful changes end in reload(), which rebuilds the
 * rows, the error label and the button states. A test runs on a worker thread and hands its result
 * back through a shared object, read once the thread has finished. In choose mode, accept() loads
 * the selected connection before the dialog closes.
 */
#include "ConnexionWalletDialog.h"

#include "ConnexionEditDialog.h"
#include "MessageBoxDravo.h"
#include "ServerTester.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace {
// The static is built on first use, so the configuration is ready whatever the initialisation
// order of other static objects. All tests apply until another configuration is installed.
ServerTesterConfig& defaultConfig()
{
    static ServerTesterConfig config = ServerTesterConfig::allTests();
    return config;
}
} // namespace

// Dialogs already built keep the copy they took in their constructor; the constructor's default
// argument is evaluated at each call, so later dialogs get the new configuration.
void ConnexionWalletDialog::setDefaultServerTesterConfig(const ServerTesterConfig& config)
{
    defaultConfig() = config;
}

ServerTesterConfig ConnexionWalletDialog::defaultServerTesterConfig()
{
    return defaultConfig();
}

// A mode other than ModeChoose falls back to ModeManage, for example 7 becomes 0, so the rest of
// the class has two cases to handle.
ConnexionWalletDialog::ConnexionWalletDialog(QWidget* parent, int walletMode, const ServerTesterConfig& config)
    : DialogBase(parent)
    , mMode(walletMode == ModeChoose ? ModeChoose : ModeManage)
    , mTesterConfig(config)
{
    setWindowTitle(mMode == ModeChoose ? tr("Choose a server connection") : tr("Server connections"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("connexions"));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    row->addWidget(mList, 1);
    auto* side = new QVBoxLayout;
    mAdd = new QPushButton(tr("Add..."), this);
    mEdit = new QPushButton(tr("Edit..."), this);
    mRemove = new QPushButton(tr("Remove"), this);
    mTest = new QPushButton(tr("Test"), this);
    mAdd->setObjectName(QStringLiteral("add"));
    mEdit->setObjectName(QStringLiteral("edit"));
    mRemove->setObjectName(QStringLiteral("remove"));
    mTest->setObjectName(QStringLiteral("test"));
    for (QPushButton* button : {mAdd, mEdit, mRemove, mTest}) {
        // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter
        // does not trigger one of these actions by default.
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);

    mStore = new QLabel(tr("Passwords are kept in %1.").arg(mWallet.storeDescription()), this);
    mStore->setObjectName(QStringLiteral("store"));
    mStore->setWordWrap(true);
    mStore->setTextFormat(Qt::PlainText);
    layout->addWidget(mStore);
    mTestResult = new QLabel(this);
    mTestResult->setObjectName(QStringLiteral("testResult"));
    mTestResult->setWordWrap(true);
    // The message can come from the tester, so it is shown literally instead of being interpreted
    // as rich text.
    mTestResult->setTextFormat(Qt::PlainText);
    mTestResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mTestResult->hide();
    layout->addWidget(mTestResult);
    mError = ConnexionEditDialog::newErrorLabel(this);
    layout->addWidget(mError);

    if (mMode == ModeChoose) {
        mButtons = addDialogBox_OkCancel(layout);
    } else {
        // Close has the reject role, so leaving manage mode this way makes exec() return Rejected.
        // This box has no OK button, which refreshButtons() allows for.
        mButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(mButtons);
    }

    connect(mAdd, &QPushButton::clicked, this, &ConnexionWalletDialog::addConnexion);
    connect(mEdit, &QPushButton::clicked, this, &ConnexionWalletDialog::editConnexion);
    connect(mRemove, &QPushButton::clicked, this, &ConnexionWalletDialog::removeConnexion);
    connect(mTest, &QPushButton::clicked, this, &ConnexionWalletDialog::testConnexion);
    connect(mList, &QListWidget::itemSelectionChanged, this, &ConnexionWalletDialog::refreshButtons);
    connect(mList, &QListWidget::itemDoubleClicked, this, [this] {
        if (mMode == ModeChoose)
            accept();
        else
            editConnexion();
    });
    resize(560, 360);
    // Comes last because reload() ends in showError() and refreshButtons(), which use the error
    // label, the side buttons and mButtons; all must exist by now.
    reload();
}

QString ConnexionWalletDialog::errorString() const
{
    // isHidden() tells whether the label itself was hidden, so an error is returned even while the
    // dialog is not yet on screen.
    return mError->isHidden() ? QString() : mError->text();
}

void ConnexionWalletDialog::showError(const QString& error)
{
    mError->setText(error);
    mError->setVisible(!error.isEmpty());
}

// Returns an empty string when nothing is selected, which the callers take as nothing to act on.
QString ConnexionWalletDialog::selectedId() const
{
    const QList<QListWidgetItem*> items = mList->selectedItems();
    return items.size() == 1 ? items.first()->data(Qt::UserRole).toString() : QString();
}

// With no selection it returns false without a message; the error label is set when the wallet
// itself fails. On failure the callers stop before using settings.
bool ConnexionWalletDialog::loadSelected(ServerSettings& settings)
{
    const QString id = selectedId();
    if (id.isEmpty())
        return false;
    if (!mWallet.load(id, settings)) {
        showError(mWallet.errorString());
        return false;
    }
    return true;
}

void ConnexionWalletDialog::refreshButtons()
{
    const bool selected = !selectedId().isEmpty();
    mEdit->setEnabled(selected);
    mRemove->setEnabled(selected);
    // Selecting another row during a test must not enable Test again, so the running flag counts
    // here too.
    mTest->setEnabled(selected && !mTesting);
    // button() returns null in manage mode, where there is no OK button.
    if (QPushButton* ok = mButtons->button(QDialogButtonBox::Ok))
        ok->setEnabled(selected);
}

// Without an id, or with one no longer in the wallet, no row is selected and the actions on a
// selection are disabled.
void ConnexionWalletDialog::reload(const QString& id)
{
    mList->clear();
    QString error;
    for (const QString& connexionId : mWallet.connexionIds()) {
        ServerSettings settings;
        QString label;
        if (mWallet.loadWithoutPasswords(connexionId, settings)) {
            const QString address = settings.publicFullAdress();
            label = settings.name().isEmpty() ? address : tr("%1 (%2)").arg(settings.name(), address);
        } else {
            // An unreadable connection still gets a row with its id, so it can be selected and
            // removed. If several fail, the last one's error is shown.
            label = tr("Unreadable connection %1").arg(connexionId);
            error = mWallet.errorString();
        }
        auto* item = new QListWidgetItem(label, mList);
        item->setData(Qt::UserRole, connexionId);
        if (connexionId == id)
            item->setSelected(true);
    }
    // Shown after the loop, so an empty error also clears the message left by an earlier action.
    showError(error);
    refreshButtons();
}

void ConnexionWalletDialog::addConnexion()
{
    ConnexionEditDialog editor(this, ServerSettings(), mWallet);
    if (editor.exec() == QDialog::Accepted)
        reload(editor.settings().connexionId());
}

void ConnexionWalletDialog::editConnexion()
{
    ServerSettings settings;
    // Without its passwords the connection would be saved back without them: not edited.
    if (!loadSelected(settings))
        return;
    ConnexionEditDialog editor(this, settings, mWallet);
    if (editor.exec() == QDialog::Accepted)
        reload(settings.connexionId());
}

void ConnexionWalletDialog::removeConnexion()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    const QString label = mList->selectedItems().first()->text();
    // No is the default button, so pressing Enter by reflex keeps the connection.
    if (MessageBoxDravo::question(this, tr("Remove a connection"),
                                  tr("Remove the connection \"%1\" and its passwords from this computer?").arg(label),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!mWallet.remove(id)) {
        showError(mWallet.errorString());
        return;
    }
    // A connection chosen earlier must not remain available through getCurrentConnexion() once it
    // is removed.
    if (mCurrent.connexionId() == id)
        mCurrent = ServerSettings();
    reload();
}

QString ConnexionWalletDialog::testResult() const
{
    return mTestResult->text();
}

// The flag is checked as well as the button state because this slot is public and can be called
// directly; one dialog runs one test at a time.
void ConnexionWalletDialog::testConnexion()
{
    ServerSettings settings;
    if (mTesting || !loadSelected(settings))
        return;
    mTesting = true;
    refreshButtons();
    mTestResult->setText(tr("Testing the connection..."));
    mTestResult->show();
    // The test blocks for as long as the host takes: on its own thread, which outlives the
    // dialog when it is closed meanwhile.
    struct Outcome
    {
        bool passed = false;
        QString message;
    };
    // Owned jointly by the worker's function and the finished handler, so it stays alive whichever
    // ends last. The worker writes it before finishing and the handler reads it afterwards, so no
    // lock is needed.
    auto outcome = std::make_shared<Outcome>();
    const ServerTesterConfig config = mTesterConfig;
    // Captures copies and not the dialog, which may be destroyed while the test is still running.
    QThread* worker = QThread::create([settings, config, outcome] {
        ServerTester tester(settings, config, nullptr);
        outcome->passed = tester.runTest() != 0;
        outcome->message = outcome->passed
            ? tr("The connection works (PHP %1).").arg(tester.phpVersion().isEmpty() ? tr("not tested") : tester.phpVersion())
            : tester.errorMessage();
    });
    QPointer<ConnexionWalletDialog> dialog(this);
    // The worker object is the connection's context: it lives in the thread that created it, so
    // the handler runs there and may touch widgets. With the dialog as context, closing it would
    // drop the handler and the worker would not be deleted.
    connect(worker, &QThread::finished, worker, [worker, dialog, outcome] {
        worker->deleteLater();
        if (!dialog)
            return;
        dialog->mTesting = false;
        dialog->mTestResult->setText(outcome->passed ? outcome->message : tr("The test failed: %1").arg(outcome->message));
        dialog->refreshButtons();
    });
    worker->start();
}

void ConnexionWalletDialog::accept()
{
    if (mMode != ModeChoose) {
        DialogBase::accept();
        return;
    }
    ServerSettings settings;
    // A failed load leaves the dialog open with the wallet's error, so OK does not return a
    // connection lacking its passwords because the store was unreadable.
    if (!loadSelected(settings))
        return;
    mCurrent = settings;
    DialogBase::accept();
}
