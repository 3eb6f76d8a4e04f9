#pragma once
// Installs the open project's shop on the server of a wallet connection (WizardServerDialog's
// course): the merchant chooses the connection and the shop's admin password (typed twice), then
// ServerInstallOperation tests the host, sends the files, creates the shop's database and
// stores the server in the project. The application gives its wording once at start-up.
//
//   WizardInstallDialog wizard(this);
//   wizard.exec();
#include "CustomSettingNexaDBInstall.h"
#include "ServerInstallOperation.h"
#include "WizardServerDialog.h"

#include <memory>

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

protected:
    void prepareWork() override;
    bool runWork(QString& error) override;
    void cancelWork() override;
    QString finishText() const override;

private:
    std::unique_ptr<ServerInstallOperation> mOperation;
    ServerTesterConfig mTesterConfig;
    CurlClient::Options mOptions;
};
