#include "ConnexionWalletDialog.h"

#include "ConnexionEditDialog.h"
#include "MessageBoxDravo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
ServerTesterConfig& defaultConfig()
{
    static ServerTesterConfig config = ServerTesterConfig::allTests();
    return config;
}
} // namespace

void ConnexionWalletDialog::setDefaultServerTesterConfig(const ServerTesterConfig& config)
{
    defaultConfig() = config;
}

ServerTesterConfig ConnexionWalletDialog::defaultServerTesterConfig()
{
    return defaultConfig();
}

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
    mAdd->setObjectName(QStringLiteral("add"));
    mEdit->setObjectName(QStringLiteral("edit"));
    mRemove->setObjectName(QStringLiteral("remove"));
    for (QPushButton* button : {mAdd, mEdit, mRemove}) {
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
    mError = ConnexionEditDialog::newErrorLabel(this);
    layout->addWidget(mError);

    if (mMode == ModeChoose) {
        mButtons = addDialogBox_OkCancel(layout);
    } else {
        mButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(mButtons);
    }

    connect(mAdd, &QPushButton::clicked, this, &ConnexionWalletDialog::addConnexion);
    connect(mEdit, &QPushButton::clicked, this, &ConnexionWalletDialog::editConnexion);
    connect(mRemove, &QPushButton::clicked, this, &ConnexionWalletDialog::removeConnexion);
    connect(mList, &QListWidget::itemSelectionChanged, this, &ConnexionWalletDialog::refreshButtons);
    connect(mList, &QListWidget::itemDoubleClicked, this, [this] {
        if (mMode == ModeChoose)
            accept();
        else
            editConnexion();
    });
    resize(560, 360);
    reload();
}

QString ConnexionWalletDialog::errorString() const
{
    return mError->isHidden() ? QString() : mError->text();
}

void ConnexionWalletDialog::showError(const QString& error)
{
    mError->setText(error);
    mError->setVisible(!error.isEmpty());
}

QString ConnexionWalletDialog::selectedId() const
{
    const QList<QListWidgetItem*> items = mList->selectedItems();
    return items.size() == 1 ? items.first()->data(Qt::UserRole).toString() : QString();
}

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
    if (QPushButton* ok = mButtons->button(QDialogButtonBox::Ok))
        ok->setEnabled(selected);
}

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
            label = tr("Unreadable connection %1").arg(connexionId);
            error = mWallet.errorString();
        }
        auto* item = new QListWidgetItem(label, mList);
        item->setData(Qt::UserRole, connexionId);
        if (connexionId == id)
            item->setSelected(true);
    }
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
    if (MessageBoxDravo::question(this, tr("Remove a connection"),
                                  tr("Remove the connection \"%1\" and its passwords from this computer?").arg(label),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!mWallet.remove(id)) {
        showError(mWallet.errorString());
        return;
    }
    if (mCurrent.connexionId() == id)
        mCurrent = ServerSettings();
    reload();
}

void ConnexionWalletDialog::accept()
{
    if (mMode != ModeChoose) {
        DialogBase::accept();
        return;
    }
    ServerSettings settings;
    if (!loadSelected(settings))
        return;
    mCurrent = settings;
    DialogBase::accept();
}
