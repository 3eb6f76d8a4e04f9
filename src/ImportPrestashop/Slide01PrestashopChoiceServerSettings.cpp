/*
 * Shows the shop address held in the wizard's shared settings and lets the user replace those
 * settings with a connection picked in the wallet dialog. Showing the slide and closing the dialog
 * both end in updateButtonNextAccordingToSettings(), which rewrites the address label, refreshes
 * the Next button and decides whether the how-to text shows. readyToGoNext() reads the same shared
 * settings, so the choice lives in the wizard and not in the slide.
 */
#include "Slide01PrestashopChoiceServerSettings.h"
#include "ui_Slide01PrestashopChoiceServerSettings.h"

#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "DrawUtils.h"
#include "WizardImportPrestashopDialog.h"

#include <QCoreApplication>

Slide01PrestashopChoiceServerSettings::Slide01PrestashopChoiceServerSettings(QWidget* parent)
    : SlideImport(parent)
    , ui(new Ui::Slide01PrestashopChoiceServerSettings)
{
    ui->setupUi(this);
    DrawUtils::setWidgetColorText(ui->label_infos, colorText());
    DrawUtils::setWidgetTextPixelSize(ui->label_infos, textPixelSize());
    ui->label_infos->setWordWrap(true);
    ui->label_how_to->hide();
    connect(ui->bt_choose_cloud, &QPushButton::clicked, this, &Slide01PrestashopChoiceServerSettings::onChooseCloud);
}

Slide01PrestashopChoiceServerSettings::~Slide01PrestashopChoiceServerSettings()
{
    delete ui;
}

bool Slide01PrestashopChoiceServerSettings::readyToGoNext()
{
    // Null when the slide is not in an import wizard; there is then no connection to go on with.
    const ImportWizardInfos* infos = wizardInfos();
    return infos && infos->mServerSettings.isValidConnexion();
}

void Slide01PrestashopChoiceServerSettings::onSlideShow()
{
    if (parentWizard()) {
        DrawUtils::setWidgetColorText(ui->label_infos, parentWizard()->colorText1());
        DrawUtils::setWidgetColorText(ui->label_url_cloud, parentWizard()->colorText1());
        DrawUtils::setWidgetColorText(ui->label_how_to, parentWizard()->colorText1());
    }
    // Runs after the colours above, because it gives label_url_cloud its final one: the slide's
    // text colour with an address, light gray without.
    updateButtonNextAccordingToSettings();
}

void Slide01PrestashopChoiceServerSettings::updateButtonNextAccordingToSettings()
{
    // Stays empty without an import wizard too, and the label then says that no shop is chosen.
    QString address;
    if (const ImportWizardInfos* infos = wizardInfos()) {
        address = infos->mServerSettings.publicFullAdress();
        if (parentWizard())
            parentWizard()->refreshButtonNext();
    }
    // This is a copy: a weight set on it reaches the label only through setFont() below.
    QFont font = ui->label_url_cloud->font();
    if (!address.isEmpty()) {
        ui->label_url_cloud->setText(address);
        font.setWeight(QFont::Bold);
        DrawUtils::setWidgetColorText(ui->label_url_cloud, colorText());
    } else {
        ui->label_url_cloud->setText(QLatin1Char('<') + tr("No shop location") + QLatin1Char('>'));
        font.setWeight(QFont::Normal);
        DrawUtils::setWidgetColorText(ui->label_url_cloud, QColor(Qt::lightGray));
    }
    ui->label_url_cloud->setFont(font);

    // Without any connection in the wallet, the way to add one.
    const bool empty = ConnexionWalletManager().connexionIds().isEmpty();
    if (empty) {
        ui->label_how_to->setText(
            tr("Your connection wallet has no server yet. Click \"%1\", then \"%2\" in the window that opens: give the "
               "address of your shop and its FTP access, and save. Select the new connection, click \"%3\" to check "
               "that the server can run the import, then OK.")
                .arg(ui->bt_choose_cloud->text(), QCoreApplication::translate("ConnexionWalletDialog", "Add..."),
                     QCoreApplication::translate("ConnexionWalletDialog", "Test")));
    }
    // An empty wallet is not enough: when an address is already chosen the label stays hidden,
    // even though its text has just been set.
    ui->label_how_to->setVisible(empty && address.isEmpty());
}

void Slide01PrestashopChoiceServerSettings::onChooseCloud()
{
    ServerTesterConfig config = ServerTesterConfig::testInOrderUpTo(ServerTesterConfig::TEST_PHP_VERSION, {});
    config.setMinPhpVersion(QStringLiteral("5.4.0"));
    ConnexionWalletDialog wallet(this, ConnexionWalletDialog::ModeChoose, config);
    const bool accepted = wallet.exec() == QDialog::Accepted;
    // A cancelled dialog leaves the shared settings as they were.
    ImportWizardInfos* infos = wizardInfos();
    if (accepted && infos)
        infos->mServerSettings = wallet.getCurrentConnexion();
    // Refreshed whatever the outcome: Next must not stay enabled on an unusable connection, and
    // the wallet may have got its first connection.
    updateButtonNextAccordingToSettings();
}
