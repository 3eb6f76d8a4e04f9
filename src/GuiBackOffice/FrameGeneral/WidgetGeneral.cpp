#include "WidgetGeneral.h"
#include "ui_WidgetGeneral.h"

#include "DrawUtils.h"
#include "EditionShopBaseUrlDialog.h"
#include "EmailTesterDialog.h"
#include "MailServerSettingsPush.h"
#include "MessageBoxDravo.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetUtils.h"
#include "Project.h"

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
} // namespace

WidgetGeneral::WidgetGeneral(QWidget* parent)
    : QWidget(parent), mParameters(nullptr, -1), mWrapper(nullptr), mUi(new Ui::WidgetGeneral)
{
    mUi->setupUi(this);
    const LocalSqlDatabase* database = projectDatabase();
    mParameters.load(database);
    mWrapper.initializeSingle(database);

    mUi->edit_contact_email->setPlaceholderText(tr("contact@my-shop.com"));
    mUi->edit_contact_email->setMaxLength(NetUtils::EMAIL_MAX_LENGTH);
    mUi->edit_contact_email->setValidator(new QRegularExpressionValidator(NetUtils::emailAddressRx(), mUi->edit_contact_email));
    connect(mUi->bt_test_email, &QToolButton::clicked, this, &WidgetGeneral::onMailTester);

    DrawUtils::setWidgetTextBold(mUi->label_shop_internet_address);
    updateLabelShopInternetAddress();
    mUi->bt_modify_shop_internet_address->setText(tr("Modify"));
    connect(mUi->bt_modify_shop_internet_address, &QPushButton::clicked, this, &WidgetGeneral::onEditShopInternetAddress);
    mUi->bt_modify_shop_internet_address->setVisible(projectConnected());

    mUi->edit_contact_email->setText(mParameters.contactEmail());
    QString why;
    if (projectConnected())
        MailServerSettingsPush::entries(Project::instance(), mServerEntries, &why);
}

WidgetGeneral::~WidgetGeneral()
{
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

void WidgetGeneral::onMailTester()
{
    if (!projectConnected()) {
        MessageBoxDravo::warning(this, tr("title EmailTesterDialog shop not connnected"),
                                 tr("desc mailTesterDialog shop not connnected"), QMessageBox::Ok);
        return;
    }
    Project* project = Project::instance();
    const ModuleGlobalSerializableSettings* settings = mWrapper.settings();
    EmailTesterDialog dialog(this, nullptr, mUi->edit_contact_email->text().simplified(),
                             settings ? settings->emailSettings() : SendEmailSettings(),
                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, project->webServiceSettings(),
                             project->activeLocalDB());
    dialog.exec();
}

bool WidgetGeneral::saveProperties()
{
    if (!projectDatabase())
        return false;
    const bool emailChanged = mParameters.contactEmail() != mUi->edit_contact_email->text().simplified();
    mParameters.setContactEmail(mUi->edit_contact_email->text().simplified());
    const bool saved = mParameters.saveAndMarkAsUpdated();

    // The server sends the shop's e-mails with these: give it the new ones.
    if (saved && projectConnected()) {
        QJsonObject entries;
        QString why;
        if (!MailServerSettingsPush::entries(Project::instance(), entries, &why)) {
            if (emailChanged)
                MessageBoxDravo::warning(this, QString(), why, QMessageBox::Ok);
        } else if (entries != mServerEntries && MailServerSettingsPush::push(this, Project::instance(), entries)) {
            mServerEntries = entries;
        }
    }
    return saved;
}
