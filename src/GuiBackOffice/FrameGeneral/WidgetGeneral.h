#pragma once
// The general settings page of the shop: its name for contacts, its internet address (changed
// through EditionShopBaseUrlDialog once installed), its contact e-mail with the e-mail sending
// settings (SendEmailSettingsDialog) and the test e-mail (EmailTesterDialog), its logo, the
// signature of the e-mails sent to the merchant, its fiscal country (CountryChooserDialog) and
// postal address, and the addresses of its legal and privacy pages.
//
// The values live in two records, the global shop parameters and the global settings; the
// dialogs change them in memory, and saveProperties() stores both, with the logo, in one
// transaction when the frame closes. A store that fails keeps every value of the page (typed
// or chosen) for the next try. When the shop is installed and the sender of its e-mails or their
// settings changed, the shop's server gets them too (MailServerSettingsPush).
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"

#include <QJsonObject>
#include <QWidget>

class PlainTextEdit;
class QBoxLayout;

namespace Ui {
class WidgetGeneral;
}

class WidgetGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGeneral(QWidget* parent = nullptr);
    ~WidgetGeneral() override;

    // Stores the page (nothing without a project); false when nothing could be stored
    // (errorString() says why).
    bool saveProperties();
    QString errorString() const { return mError; }

    static const int MAX_LENGTH_SHOP_NAME = 128;
    static const int MAX_LENGTH_TEXT = 512;

public slots:
    void updateLabelShopInternetAddress();
    void onEditShopInternetAddress();
    void onEditEmailSettings();
    void onMailTester();
    void updateLabelFiscalZone();
    void onEditFiscalZone();

private:
    // A notice beside `edit` in `row`, shown when a text is cut to the field's limit.
    void addCutNotice(PlainTextEdit* edit, QBoxLayout* row);
    // The fields into the two records (in memory).
    void fieldsToRecords();
    // After a failed store: both records as stored, then the page's values on them again.
    void restoreAfterFailure();

    DocumentGlobalShopParameters mParameters;
    DocumentModuleGlobalSerializableWrapper mWrapper;
    QJsonObject mServerEntries; // the server configuration's entries as last given to it (or as the page was opened)
    QString mError;
    Ui::WidgetGeneral* mUi;
};
