/*
 * Shows the shop's general settings and stores them on request. The constructor loads two records
 * from the open project's database and fills the fields from them. The country and internet
 * address dialogs write straight into a record, while typed text stays in the widgets until
 * saveProperties() copies it over. That method checks the e-mail, writes everything in one
 * transaction and, on failure, rebuilds the records so that a second try starts from the page's
 * values. The server's entries are compared and pushed only after a commit.
 */
#include "WidgetGeneral.h"
#include "ui_WidgetGeneral.h"

#include "CountryChooserDialog.h"
#include "DrawUtils.h"
#include "EditionShopBaseUrlDialog.h"
#include "EmailTesterDialog.h"
#include "InputValidatorUtils.h"
#include "LogUtils.h"
#include "MailServerSettingsPush.h"
#include "MessageBoxDravo.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetUtils.h"
#include "PlainTextEdit.h"
#include "Project.h"
#include "SendEmailSettingsDialog.h"
#include "TableGlobalShopParameters.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace {
// The open project's database (null when none).
const LocalSqlDatabase* projectDatabase()
{
    return Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
}

bool projectConnected()
{
    return Project::instance() && Project::instance()->isConnectedToCloud();
}

// The fields of the global shop parameters that the page edits.
const QStringList& editedParameterFields()
{
    // restoreAfterFailure() carries just these fields across its reload, so a parameter field
    // added to the page must be listed here too, or its new value is lost when a store fails.
    static const QStringList fields{TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT,
                                    TableGlobalShopParameters::F_SHOP_INTERNET_ADDRESS,
                                    TableGlobalShopParameters::F_CONTACT_EMAIL,
                                    TableGlobalShopParameters::F_SHOP_ZONE_CODE,
                                    TableGlobalShopParameters::F_ADDRESS_PAGE_LEGAL};
    return fields;
}
} // namespace

WidgetGeneral::WidgetGeneral(QWidget* parent)
    : QWidget(parent), mParameters(nullptr, -1), mWrapper(nullptr), mUi(new Ui::WidgetGeneral)
{
    mUi->setupUi(this);
    const LocalSqlDatabase* database = projectDatabase();
    mParameters.load(database);
    // A failure is only logged and the page still opens. The wrapper may then have no settings,
    // which is why the other methods test mWrapper.settings() for null.
    if (!mWrapper.initializeSingle(database))
        LOG_STREAM(2) << "initializeSingle";

    mUi->edit_shop_name->setPlaceholderText(TableGlobalShopParameters::DEFAULT_SHOP_NAME_FOR_CONTACT);
    mUi->edit_shop_name->setMaxLength(MAX_LENGTH_SHOP_NAME);

    mUi->edit_contact_email->setPlaceholderText(tr("contact@my-shop.com"));
    mUi->edit_contact_email->setMaxLength(NetUtils::EMAIL_MAX_LENGTH);
    // The validator limits typing only: setText() bypasses it and an incomplete address can stay
    // in the field, so saveProperties() and onMailTester() check the address again.
    mUi->edit_contact_email->setValidator(new QRegularExpressionValidator(NetUtils::emailAddressRx(), mUi->edit_contact_email));
    connect(mUi->bt_email_settings, &QToolButton::clicked, this, &WidgetGeneral::onEditEmailSettings);
    connect(mUi->bt_test_email, &QToolButton::clicked, this, &WidgetGeneral::onMailTester);

    mUi->edit_vendor_signature->setMaxLength(MAX_LENGTH_TEXT);
    // The limit and the notice are set up before the stored text is put in the field below, so a
    // stored text that is too long shows the notice as well.
    addCutNotice(mUi->edit_vendor_signature, mUi->layout_signature);
    mUi->bt_modify_shop_zone->setText(tr("Modify"));
    connect(mUi->bt_modify_shop_zone, &QPushButton::clicked, this, &WidgetGeneral::onEditFiscalZone);
    mUi->edit_shop_address->setMaxLength(MAX_LENGTH_TEXT);
    addCutNotice(mUi->edit_shop_address, mUi->layout_postal);

    DrawUtils::setWidgetTextBold(mUi->label_shop_internet_address);
    updateLabelShopInternetAddress();
    mUi->bt_modify_shop_internet_address->setText(tr("Modify"));
    connect(mUi->bt_modify_shop_internet_address, &QPushButton::clicked, this, &WidgetGeneral::onEditShopInternetAddress);
    // onEditShopInternetAddress() uses the project without a null check and relies on this button
    // being hidden when no shop is connected.
    mUi->bt_modify_shop_internet_address->setVisible(projectConnected());

    DrawUtils::setWidgetTextBold(mUi->label_shop_zone);
    updateLabelFiscalZone();

    mUi->edit_contact_email->setText(mParameters.contactEmail());
    mUi->edit_shop_name->setText(mParameters.valueString(TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT));
    mUi->edit_legal_page->setText(mParameters.valueString(TableGlobalShopParameters::F_ADDRESS_PAGE_LEGAL));
    mUi->edit_rgpd_page->setPlaceholderText(LegalInfo::DEFAULT_URL_RGPD_INFOS);
    if (const ModuleGlobalSerializableSettings* settings = mWrapper.settings()) {
        mUi->edit_vendor_signature->setPlainText(settings->vendorMailSignature());
        mUi->edit_shop_address->setPlainText(settings->shopPostalAddress());
        mUi->edit_rgpd_page->setText(settings->legalInfo().rgpdInfoUrl());
    }

    mUi->bt_edit_logo->enablePngImages(true);
    mUi->bt_edit_logo->setKeyGlobalDocument(TableResourceFileGlobal::IMG_KEY_LOGO_SHOP, database);
    mUi->groupBox_logo->show();

    QString why;
    // Keeps the server's entries as they are on opening, the baseline that saveProperties()
    // compares with. A failure is silent here, as nothing has been changed yet.
    if (projectConnected())
        MailServerSettingsPush::entries(Project::instance(), mServerEntries, &why);
}

WidgetGeneral::~WidgetGeneral()
{
    // Frees the generated form object only; the widgets it points to are children of the page and
    // Qt deletes them.
    delete mUi;
}

void WidgetGeneral::updateLabelShopInternetAddress()
{
    mUi->label_shop_internet_address->setText(projectConnected() ? Project::instance()->activeWebAppUrl()
                                                                 : tr("Your shop is not installed"));
}

void WidgetGeneral::onEditShopInternetAddress()
{
    EditionShopBaseUrlDialog dialog(this, mParameters.shopCustomUrl(), Project::instance()->activeWebAppUrl());
    if (dialog.exec() != QDialog::Accepted)
        return;
    mParameters.setShopCustomUrl(dialog.shopAddress());
    updateLabelShopInternetAddress();
}

void WidgetGeneral::onEditEmailSettings()
{
    ModuleGlobalSerializableSettings* settings = mWrapper.settings();
    if (!settings) {
        MessageBoxDravo::warning(this, QString(), tr("The shop's settings can't be read: the e-mail settings can't be changed."));
        return;
    }
    // The dialog's result is not needed: nothing is written to the database here, and the settings
    // are stored with the rest of the page.
    SendEmailSettingsDialog dialog(this, settings->emailSettings());
    dialog.exec();
}

void WidgetGeneral::onMailTester()
{
    if (!projectConnected()) {
        MessageBoxDravo::warning(this, tr("title EmailTesterDialog shop not connnected"),
                                 tr("desc mailTesterDialog shop not connnected"), QMessageBox::Ok);
        return;
    }
    // The test is sent from the typed contact address: it must be one.
    if (!InputValidatorUtils::validateEmail(mUi->edit_contact_email, true)) {
        MessageBoxDravo::warning(this, QString(), InputValidatorUtils::inputError(mUi->edit_contact_email), QMessageBox::Ok);
        return;
    }
    Project* project = Project::instance();
    const ModuleGlobalSerializableSettings* settings = mWrapper.settings();
    // The test takes the address as typed and the settings held in memory, so the merchant can try
    // them before they are stored. Without a settings record it uses default ones.
    EmailTesterDialog dialog(this, nullptr, mUi->edit_contact_email->text().simplified(),
                             settings ? settings->emailSettings() : SendEmailSettings(),
                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, project->webServiceSettings(),
                             project->activeLocalDB());
    dialog.exec();
}

void WidgetGeneral::updateLabelFiscalZone()
{
    const DeliveryZoneIdentifier zone = mParameters.shopFiscalZone();
    const bool known = zone.isValid();
    mUi->label_shop_zone->setText(known ? zone.friendlyLabel() : tr("No country chosen"));
    mUi->label_fiscal_zone_unknown->setText(DocumentGlobalShopParameters::messageFiscalCountryUnknown());
    mUi->label_fiscal_zone_unknown->setVisible(!known);
}

void WidgetGeneral::onEditFiscalZone()
{
    const DeliveryZoneIdentifier current = mParameters.shopFiscalZone();
    // Only a country zone has a code worth preselecting. With a zone of type country and code FR
    // the chooser opens on FR; with another type it gets an empty code.
    const QString code = current.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY ? current.firstZoneCode() : QString();
    CountryChooserDialog chooser(this, {code}, CountryChooserDialog::PreselectCodes);
    // Accepting without a selection counts as a cancel, so the current zone is not replaced by an
    // empty one.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedCode().isEmpty())
        return;
    // Builds a new zone rather than changing the current one, so no code of an earlier zone
    // remains beside the chosen country.
    DeliveryZoneIdentifier zone;
    zone.setTypeZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY);
    zone.setZoneCodes({chooser.selectedCode()});
    mParameters.setShopZoneFiscal(zone);
    updateLabelFiscalZone();
}

void WidgetGeneral::fieldsToRecords()
{
    if (ModuleGlobalSerializableSettings* settings = mWrapper.settings()) {
        settings->legalInfo().setRgpdInfoUrl(mUi->edit_rgpd_page->text().simplified());
        // The two multi-line texts are taken as typed: simplified(), used for the single-line
        // fields, would turn their line breaks into spaces.
        settings->setVendorMailSignature(mUi->edit_vendor_signature->toPlainText());
        settings->setShopPostalAddress(mUi->edit_shop_address->toPlainText());
    }
    mParameters.setContactEmail(mUi->edit_contact_email->text().simplified());
    mParameters.setValue(TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT, mUi->edit_shop_name->text().simplified());
    mParameters.setValue(TableGlobalShopParameters::F_ADDRESS_PAGE_LEGAL, mUi->edit_legal_page->text().simplified());
}

void WidgetGeneral::restoreAfterFailure()
{
    // A rollback undoes the database but not the objects in memory, so both records are read
    // again. The page's values are set aside first because the reload overwrites them;
    // fieldsToRecords() has already run, so they include the typed text.
    const LocalSqlDatabase* database = projectDatabase();
    QMap<QString, QString> values;
    for (const QString& field : editedParameterFields())
        values.insert(field, mParameters.valueString(field));
    ModuleGlobalSerializableSettings pending;
    if (const ModuleGlobalSerializableSettings* settings = mWrapper.settings())
        pending.copy(settings);
    const bool hadSettings = mWrapper.settings() != nullptr;

    mParameters.load(database);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        mParameters.setValue(it.key(), it.value());
    // Without hadSettings, pending is still a default object, and copying it would wipe the
    // settings just reloaded.
    if (mWrapper.initializeSingle(database) && hadSettings)
        mWrapper.settings()->copy(&pending);
}

bool WidgetGeneral::saveProperties()
{
    mError.clear();
    const LocalSqlDatabase* database = projectDatabase();
    // Without a project the page showed nothing to store.
    if (!database)
        return true;
    // The shop sends its e-mails from this address and the merchant's notifications to it.
    if (!InputValidatorUtils::validateEmail(mUi->edit_contact_email, true)) {
        mError = tr("the contact e-mail \"%1\" is not an e-mail address: enter a complete one, such as name@example.com")
                     .arg(mUi->edit_contact_email->text().simplified());
        return false;
    }
    const bool emailChanged = mParameters.contactEmail() != mUi->edit_contact_email->text().simplified();
    fieldsToRecords();
    Errorable error;
    // Opened before the logo is stored, so that logo, settings and parameters are kept or dropped
    // together. Each later step runs only while saved is true, and mError keeps the reason of the
    // first one that failed.
    TransactionSqlToken transaction(database);
    bool saved = mUi->bt_edit_logo->saveFileResources(nullptr);
    if (!saved)
        mError = tr("the logo can't be stored");
    // A missing settings record counts as a failure too; otherwise the signature, postal address
    // and privacy page would be dropped without a word.
    if (saved && (!mWrapper.settings() || !mWrapper.save())) {
        saved = false;
        mError = tr("the shop's settings can't be stored");
    }
    if (saved && !mParameters.saveAndMarkAsUpdated(&error)) {
        saved = false;
        mError = error.errorMessage();
    }
    if (saved && !transaction.commit(&error)) {
        saved = false;
        mError = error.errorMessage();
    }
    if (!saved) {
        // The rollback comes before the restore, which must read the values as they were before
        // this attempt.
        transaction.rollback();
        LOG_STREAM(2) << "general page: nothing stored: " << mError;
        restoreAfterFailure();
        return false;
    }

    // The server sends the shop's e-mails with these: give it the new ones.
    if (projectConnected()) {
        QJsonObject entries;
        QString why;
        if (!MailServerSettingsPush::entries(Project::instance(), entries, &why)) {
            // The reason is shown only when the sender changed; a merchant who edited just the
            // signature, for example, is not interrupted.
            if (emailChanged)
                MessageBoxDravo::warning(this, QString(), why, QMessageBox::Ok);
        } else if (entries != mServerEntries && MailServerSettingsPush::push(this, Project::instance(), entries)) {
            // Updated only after a successful push, so that a failed one still counts as a
            // difference at the next save.
            mServerEntries = entries;
        }
    }
    return true;
}

void WidgetGeneral::addCutNotice(PlainTextEdit* edit, QBoxLayout* row)
{
    // Beside the field: a text that was longer (as stored, pasted or typed) lost its end.
    auto* notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("label_cut_") + edit->objectName());
    notice->setWordWrap(true);
    notice->setMaximumWidth(260);
    notice->setStyleSheet(QStringLiteral("color: #b00020;"));
    notice->hide();
    // Placed just after the field: with the field at index 1 the notice goes to index 2. A field
    // that is not directly in the row gives indexOf() -1, and the notice comes first.
    row->insertWidget(row->indexOf(edit) + 1, notice);
    // The notice is the connection's context, so the lambda is not called once the label is gone.
    // The tr() call fills in %n and arg() fills in %1: with 18 characters removed, the text reads
    // cut to 512, last 18 left out.
    connect(edit, &PlainTextEdit::textCut, notice, [notice](int removed) {
        notice->setText(tr("Cut to %1 characters: the last %n character(s) were left out.", nullptr, removed).arg(MAX_LENGTH_TEXT));
        notice->show();
    });
}
