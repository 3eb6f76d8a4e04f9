#pragma once
// Connects the open project (a new project, or a second copy of a shop's project) to its shop
// already installed on the server of a wallet connection (WizardServerDialog's course): the
// merchant chooses the connection and types the server's admin password, which a signed request
// of the web service checks (WebServiceRequest). The project's data are then replaced by the
// shop's: its own rows go (SqlSynchronizer::prepareToJoin), so that none of its starting rows
// is ever sent over the shop's, and the whole shop is received; the project then keeps the
// server (NexaDBInformation). A project that holds this shop's rows already (told by the shop
// to join again) keeps its rows and the pending changes safe to send again, and sends them once
// the shop has come (SqlSynchronizer::prepareToJoinAgain). A join that fails half-way can be run
// again. The application gives its wording once at start-up.
#include "CurlClient.h"
#include "CustomSettingNexaDBJoin.h"
#include "NexaDBInformation.h"
#include "WebServiceSettings.h"
#include "WizardServerDialog.h"

class WizardJoinDialog : public WizardServerDialog
{
    Q_OBJECT
public:
    // `project`: the project to connect (the open project by default).
    explicit WizardJoinDialog(QWidget* parent = nullptr, Project* project = nullptr);
    ~WizardJoinDialog() override;

    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }
    // For a project its shop told to join again: the wizard opens on the project's own
    // connection (from the wallet), offers no other, and the project stays connected (no detach
    // question). False, the wizard left as it was, when the wallet does not hold that connection.
    bool openOnOwnConnexion();

    static void setCustomSettings(const CustomSettingNexaDBJoin& settings);
    static CustomSettingNexaDBJoin customSettings();

protected:
    // Joining the shop the project is connected to again keeps the project connected (it joins
    // again); joining another one detaches it first, all it knew of its former shop forgotten.
    bool detachesBeforeWork() const override { return !joinsOwnShop(); }
    bool runWork(QString& error) override;
    bool finishWork(QString& error) override;
    QString finishText() const override;

private:
    // Whether the chosen connection is the project's own shop (the same connection or address).
    bool joinsOwnShop() const;
    // Worker thread: replaces the project's data by the shop's.
    bool receiveShop(const WebServiceSettings& settings, QString& error);

    CurlClient::Options mOptions;
    NexaDBInformation mJoined;    // the project's server when the wizard opened
    int mDroppedStockChanges = 0; // pending stock changes a join again did not send again
};
