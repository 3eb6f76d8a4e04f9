#pragma once
// The general settings page of the shop: for now its shop internet address (shown, changed
// through EditionShopBaseUrlDialog) and its contact e-mail with the test e-mail
// (EmailTesterDialog, with the e-mail settings of the global settings record). Edits the global
// shop parameters in memory and stores them with saveProperties() when its frame closes; when
// the shop is installed and the sender of its e-mails or their settings changed, the shop's
// server gets them too (MailServerSettingsPush: its configuration written again over FTP).
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"

#include <QJsonObject>
#include <QWidget>

namespace Ui {
class WidgetGeneral;
}

class WidgetGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGeneral(QWidget* parent = nullptr);
    ~WidgetGeneral() override;

    // Stores the page's records; the result of storing the global shop parameters.
    bool saveProperties();

public slots:
    void updateLabelShopInternetAddress();
    void onEditShopInternetAddress();
    void onMailTester();

private:
    DocumentGlobalShopParameters mParameters;
    DocumentModuleGlobalSerializableWrapper mWrapper;
    QJsonObject mServerEntries; // the server configuration's entries as the page was opened
    Ui::WidgetGeneral* mUi;
};
