#pragma once
// Installs the open project's shop on the server of a wallet connection (WizardServerDialog's
// course): the merchant chooses the connection and the shop's admin password (typed twice), then
// ServerInstallOperation tests the host, sends the files, creates the shop's database and
// stores the server in the project. The last step sends the shop's data with the project's own
// synchronisation (Project::syncServer), its progress shown on the progress slide; stopped or
// failed, the install stays done, the data wait for the next synchronisation and the finish
// slide says so. The finish slide says the shop holds the project's data only when no row of
// the project is left to send; otherwise it counts them and says why. The application gives its
// wording once at start-up.
//
//   WizardInstallDialog wizard(this);
//   wizard.exec();
#include "CustomSettingNexaDBInstall.h"
#include "ServerInstallOperation.h"
#include "WizardServerDialog.h"

#include <QPointer>

#include <memory>

class BaseThreadSynchroGlobal;

class WizardInstallDialog : public WizardServerDialog
{
    Q_OBJECT
public:
    // `project`: the project to install (the open project by default).
    explicit WizardInstallDialog(QWidget* parent = nullptr, Project* project = nullptr);
    ~WizardInstallDialog() override;

    // The host test and transfer options of the install (tests, slow hosts).
    void setTesterConfig(const ServerTesterConfig& config) { mTesterConfig = config; }
    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }

    static void setCustomSettings(const CustomSettingNexaDBInstall& settings);
    static CustomSettingNexaDBInstall customSettings();

    // What became of the sending of the shop's data.
    enum class DataSend { NotStarted, Running, Sent, Stopped, Failed };
    DataSend dataSend() const { return mDataSend; }

protected:
    void prepareWork() override;
    bool runWork(QString& error) override;
    void cancelWork() override;
    QString finishText() const override;
    bool startLastStep() override;
    void stopLastStep() override;
    QString lastStepStopQuestion() const override;

private:
    void onDataSent();
    // Lets go of the synchronisation's signals.
    void releaseSynchronisation();

    std::unique_ptr<ServerInstallOperation> mOperation;
    ServerTesterConfig mTesterConfig;
    CurlClient::Options mOptions;
    QPointer<BaseThreadSynchroGlobal> mSynchronisation;
    DataSend mDataSend = DataSend::NotStarted;
    QString mDataSendError;      // why the sending failed
    QStringList mDataSendSkipped; // steps of the synchronisation that failed while it went on
    long long mDataWaiting = 0;   // rows of the project still to be sent once it ended
};
