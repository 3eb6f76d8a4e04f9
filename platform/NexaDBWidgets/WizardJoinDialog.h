#pragma once
// Connects the open project (a second copy of a shop's project) to its shop already installed
// on the server of a wallet connection (WizardServerDialog's course): the merchant chooses the
// connection and types the server's admin password, which a signed request of the web service
// checks (WebServiceRequest); the project then keeps the server (NexaDBInformation). Its data
// come with the next synchronisation. The application gives its wording once at start-up.
#include "CurlClient.h"
#include "CustomSettingNexaDBJoin.h"
#include "WizardServerDialog.h"

class WizardJoinDialog : public WizardServerDialog
{
    Q_OBJECT
public:
    // `project`: the project to connect (the open project by default).
    explicit WizardJoinDialog(QWidget* parent = nullptr, Project* project = nullptr);
    ~WizardJoinDialog() override;

    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }

    static void setCustomSettings(const CustomSettingNexaDBJoin& settings);
    static CustomSettingNexaDBJoin customSettings();

protected:
    bool runWork(QString& error) override;
    bool finishWork(QString& error) override;
    QString finishText() const override;

private:
    CurlClient::Options mOptions;
};
