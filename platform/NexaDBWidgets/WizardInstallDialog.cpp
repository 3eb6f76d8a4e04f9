/*
 * Fits a ServerInstallOperation into the steps of WizardServerDialog. prepareWork builds the
 * operation from the chosen connection and password and ties its signals to the progress slide,
 * runWork blocks on it and passes its error text back, and finishText reports the database
 * differences it left alone. The wording sits in one object shared by the whole program and is
 * read during construction, so it must be set before a dialog is made.
 */
#include "WizardInstallDialog.h"

#include "ConnexionWalletDialog.h"
#include "Project.h"
#include "WizardSlideProgress.h"

namespace {
CustomSettingNexaDBInstall& installStore()
{
    static CustomSettingNexaDBInstall settings;
    return settings;
}
} // namespace

void WizardInstallDialog::setCustomSettings(const CustomSettingNexaDBInstall& settings)
{
    installStore() = settings;
}

CustomSettingNexaDBInstall WizardInstallDialog::customSettings()
{
    return installStore();
}

WizardInstallDialog::WizardInstallDialog(QWidget* parent, Project* project)
    : WizardServerDialog(parent, project ? project : Project::instance(), installStore().mTitle, installStore().mDescription,
                         installStore().mIllustration, installStore().mTextPassword, installStore().mQuestionDetach, true)
    , mTesterConfig(ConnexionWalletDialog::defaultServerTesterConfig())
{
    // Every check of the host must pass before anything is sent.
    mTesterConfig.setTestCodesMandatory(ServerTesterConfig::allTestCodes());
    mOptions.timeoutMsec = 60000;
}

WizardInstallDialog::~WizardInstallDialog()
{
    // Done here because mOperation is destroyed before the base destructor runs, and a virtual
    // call made from there would no longer reach cancelWork of this class.
    stopWork();
}

void WizardInstallDialog::prepareWork()
{
    // Each run gets a new operation; the tester and transfer options are copied into it now, so
    // setters called later do not reach it.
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
    QString text = tr("The shop is installed at %1.\nLater changes are sent with the synchronisation.")
                       .arg(connexion().publicFullAdress());
    QStringList kept;
    if (mOperation) {
        for (const StructureDifference& difference : mOperation->structureDifferences()) {
            if (!difference.applied)
                kept << difference.toString();
        }
    }
    if (!kept.isEmpty()) {
        // With 13 differences left, ten are listed and the last line announces 3 more.
        const int shown = 10;
        text += QStringLiteral("\n\n") +
                tr("The shop's database differs from this version of the application in ways that are not changed "
                   "automatically; nothing was removed:") +
                QLatin1Char('\n') + kept.mid(0, shown).join(QLatin1Char('\n'));
        if (kept.size() > shown)
            text += QLatin1Char('\n') + tr("and %n more (see the log).", nullptr, kept.size() - shown);
    }
    return text;
}
