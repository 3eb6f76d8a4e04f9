#include "WizardImportPrestashopDialog.h"

#include "ConnexionWalletManager.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"
#include "WizardSlideProgress.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QVBoxLayout>

// The server to search, from the connection wallet.
class SlideImportServer : public WizardSlide
{
public:
    explicit SlideImportServer(WizardImportPrestashopDialog* wizard)
        : WizardSlide(wizard)
        , mWizard(wizard)
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(WizardImportPrestashopDialog::tr("The server where the PrestaShop shop runs "
                                                                  "(FTP and web access, PHP 5.4 at least):"),
                                 this);
        label->setWordWrap(true);
        layout->addWidget(label);
        wizard->mServers = new QComboBox(this);
        wizard->mServers->setObjectName(QStringLiteral("servers"));
        layout->addWidget(wizard->mServers);
        layout->addStretch();
        ConnexionWalletManager wallet;
        for (const QString& id : wallet.connexionIds()) {
            ServerSettings settings;
            if (wallet.loadWithoutPasswords(id, settings))
                wizard->mServers->addItem(settings.name().isEmpty() ? settings.publicFullAdress() : settings.name(), id);
        }
        connect(wizard->mServers, qOverload<int>(&QComboBox::currentIndexChanged), wizard, [wizard] { wizard->refreshButtonNext(); });
        setIdNextSlide(WizardImportPrestashopDialog::SLIDE_DISCOVERY);
    }
    bool readyToGoNext() override { return mWizard->mServers->currentIndex() >= 0; }
    bool confirmGoNext() override
    {
        ConnexionWalletManager wallet;
        ServerSettings settings;
        if (!wallet.load(mWizard->mServers->currentData().toString(), settings)) {
            setErrorOccured(true);
            return false;
        }
        mWizard->mInfos.mServerSettings = settings;
        return true;
    }

private:
    WizardImportPrestashopDialog* mWizard;
};

class SlideImportDiscovery : public WizardSlideProgress
{
public:
    explicit SlideImportDiscovery(WizardImportPrestashopDialog* wizard)
        : WizardSlideProgress(wizard, WizardImportPrestashopDialog::tr("Searching the server for PrestaShop shops"))
        , mWizard(wizard)
    {
    }
    void onSlideShow() override { mWizard->startDiscovery(); }

private:
    WizardImportPrestashopDialog* mWizard;
};

// The installations found; the one chosen is imported.
class SlideImportInstalls : public WizardSlide
{
public:
    explicit SlideImportInstalls(WizardImportPrestashopDialog* wizard)
        : WizardSlide(wizard)
        , mWizard(wizard)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(WizardImportPrestashopDialog::tr("Choose the shop to import:"), this));
        wizard->mInstallList = new QListWidget(this);
        wizard->mInstallList->setObjectName(QStringLiteral("installs"));
        layout->addWidget(wizard->mInstallList);
        wizard->mUnreadableLabel = new QLabel(this);
        wizard->mUnreadableLabel->setObjectName(QStringLiteral("unreadable"));
        wizard->mUnreadableLabel->setWordWrap(true);
        layout->addWidget(wizard->mUnreadableLabel);
        connect(wizard->mInstallList, &QListWidget::currentRowChanged, wizard, [wizard] { wizard->refreshButtonNext(); });
        setIdNextSlide(WizardImportPrestashopDialog::SLIDE_IMPORT);
    }
    bool readyToGoNext() override { return mWizard->mInstallList->currentRow() >= 0; }
    bool canGoBack() const override { return false; }
    void onSlideGoNext() override { mWizard->mInfos.mChosenInstall = mWizard->mInstalls.value(mWizard->mInstallList->currentRow()); }

private:
    WizardImportPrestashopDialog* mWizard;
};

class SlideImportRun : public WizardSlideProgress
{
public:
    explicit SlideImportRun(WizardImportPrestashopDialog* wizard)
        : WizardSlideProgress(wizard, WizardImportPrestashopDialog::tr("Importing the shop's catalogue"))
        , mWizard(wizard)
    {
    }
    void onSlideShow() override
    {
        if (mWizard->mThread) {
            connectProgressThread(mWizard->mThread);
            mWizard->mThread->mainWake();
        }
    }

private:
    WizardImportPrestashopDialog* mWizard;
};

WizardImportPrestashopDialog::WizardImportPrestashopDialog(const LocalSqlDatabase* database, QWidget* parent)
    : Wizard(parent)
{
    qRegisterMetaType<QList<PrestaInstallInfo>>("QList<PrestaInstallInfo>");
    mInfos.mDatabase = database;
    setSlideTitle(tr("Import a Prestashop shop"));
    addSlide(SLIDE_SERVER, new SlideImportServer(this));
    mDiscoverySlide = new SlideImportDiscovery(this);
    addSlide(SLIDE_DISCOVERY, mDiscoverySlide);
    addSlide(SLIDE_INSTALLS, new SlideImportInstalls(this));
    mImportSlide = new SlideImportRun(this);
    addSlide(SLIDE_IMPORT, mImportSlide);
    mFinishSlide = new WizardSlideFinish(this);
    addSlide(SLIDE_FINISH, mFinishSlide);
    mErrorSlide = new WizardSlideError(this);
    addSlide(SLIDE_ERROR, mErrorSlide);
}

WizardImportPrestashopDialog::~WizardImportPrestashopDialog()
{
    stopThread();
}

bool WizardImportPrestashopDialog::isWorking() const
{
    return mThread && mThread->isRunning();
}

void WizardImportPrestashopDialog::startDiscovery()
{
    stopThread();
    mThread = new ThreadImportPresta(&mInfos);
    mDiscoverySlide->connectProgressThread(mThread);
    connect(mThread, &ThreadImportPresta::displayPrestaInstallsInfos, this, &WizardImportPrestashopDialog::onInstallsFound);
    connect(mThread, &ThreadImportPresta::importFinished, this, &WizardImportPrestashopDialog::onFinished);
    connect(mThread, &ThreadImportPresta::errorOccured, this, &WizardImportPrestashopDialog::onError);
    mThread->start();
}

void WizardImportPrestashopDialog::onInstallsFound(const QList<PrestaInstallInfo>& installs, const QStringList& unreadable)
{
    mInstalls = installs;
    mUnreadable = unreadable;
    mInstallList->clear();
    for (const PrestaInstallInfo& install : installs) {
        QString text = install.friendlyLabel() + QStringLiteral(" - /") + install.folder();
        if (!install.sqlSettingsValidated())
            text += QStringLiteral(" - ") + tr("its database does not answer");
        mInstallList->addItem(text);
    }
    mUnreadableLabel->setText(unreadable.isEmpty() ? (installs.isEmpty() ? tr("No PrestaShop shop was found on this server.")
                                                                        : QString())
                                                   : tr("These shops could not be read:\n%1").arg(unreadable.join(QLatin1Char('\n'))));
    requestChangeIndex(SLIDE_INSTALLS, false);
}

void WizardImportPrestashopDialog::onFinished()
{
    QStringList lines{tr("The catalogue of the shop was imported into the project.")};
    const QMap<QString, int> dropped = mThread ? mThread->droppedRows() : QMap<QString, int>();
    for (auto entry = dropped.cbegin(); entry != dropped.cend(); ++entry)
        lines << tr("%1 rows of \"%2\" were left out: they name something the shop does not have.").arg(entry.value()).arg(entry.key());
    mFinishSlide->setText(lines.join(QLatin1Char('\n')));
    requestChangeIndex(SLIDE_FINISH, false);
}

void WizardImportPrestashopDialog::onError(const QString& error)
{
    mErrorSlide->setErrorString(error.isEmpty() ? tr("The import stopped.") : error);
    requestChangeIndex(SLIDE_ERROR, false);
}

void WizardImportPrestashopDialog::stopThread()
{
    if (!mThread)
        return;
    if (mThread->isRunning()) {
        disconnect(mThread, nullptr, this, nullptr);
        mThread->requestInterruption();
        QProgressDialog waiting(tr("Stopping the import: the project is put back as it was..."), QString(), 0, 0, this);
        waiting.setWindowModality(Qt::WindowModal);
        waiting.setMinimumDuration(300);
        while (!mThread->wait(50))
            QApplication::processEvents();
    }
    delete mThread;
}

void WizardImportPrestashopDialog::reject()
{
    stopThread();
    Wizard::reject();
}
