#include "WizardInstallDialog.h"

#include "ConnexionWalletDialog.h"
#include "Project.h"
#include "WizardSlideProgress.h"

namespace {
CustomSettingNexaDBInstall& store()
{
    static CustomSettingNexaDBInstall settings;
    return settings;
}
} // namespace

void WizardInstallDialog::setCustomSettings(const CustomSettingNexaDBInstall& settings)
{
    store() = settings;
}

CustomSettingNexaDBInstall WizardInstallDialog::customSettings()
{
    return store();
}

WizardInstallDialog::WizardInstallDialog(QWidget* parent, Project* project)
    : WizardServerDialog(parent, project ? project : Project::instance(), store().mTitle, store().mDescription,
                         store().mIllustration, store().mTextPassword, store().mQuestionDetach, true)
    , mTesterConfig(ConnexionWalletDialog::defaultServerTesterConfig())
{
    // Every check of the host must pass before anything is sent.
    mTesterConfig.setTestCodesMandatory(ServerTesterConfig::allTestCodes());
    mOptions.timeoutMsec = 60000;
}

WizardInstallDialog::~WizardInstallDialog()
{
    stopWork();
}

void WizardInstallDialog::prepareWork()
{
    mOperation.reset(new ServerInstallOperation(connexion(), project(), password()));
    mOperation->setTesterConfig(mTesterConfig);
    mOperation->setTransferOptions(mOptions);
    connect(mOperation.get(), &ServerInstallOperation::progress, progressSlide(),
            qOverload<qreal>(&WizardSlideProgress::setProgress));
    connect(mOperation.get(), &ServerInstallOperation::stepChanged, progressSlide(),
            qOverload<const QString&>(&WizardSlideProgress::setSubProgress));
}

bool WizardInstallDialog::runWork(QString& error)
{
    if (mOperation->run())
        return true;
    error = mOperation->errorMessage();
    return false;
}

void WizardInstallDialog::cancelWork()
{
    if (mOperation)
        mOperation->cancel();
}

QString WizardInstallDialog::finishText() const
{
    return tr("The shop is installed at %1.\nLater changes are sent with the synchronisation.")
        .arg(connexion().publicFullAdress());
}
