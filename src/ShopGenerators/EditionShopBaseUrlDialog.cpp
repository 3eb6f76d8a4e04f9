/*
 * Lets the user edit the shop address in two parts, then rebuilds, checks and stores it. The
 * constructor splits the address into scheme and rest; accept() joins them again through
 * normalizedAddress() and compares the result with mAddress. The project is updated before
 * mAddress, so shopAddress() changes only once the new address has been handed over.
 */
#include "EditionShopBaseUrlDialog.h"
#include "ui_EditionShopBaseUrlDialog.h"

#include "InputValidatorUtils.h"
#include "MessageBoxDravo.h"
#include "NexaDBInformation.h"
#include "Project.h"
#include "ServerInstallOperation.h"
#include "WebServiceSettings.h"

EditionShopBaseUrlDialog::EditionShopBaseUrlDialog(QWidget* parent, const QString& currentAddress,
                                                   const QString& defaultAddress)
    : Dialog(parent), mUi(new Ui::EditionShopBaseUrlDialog)
{
    mUi->setupUi(this);
    mUi->edit_host->setAttribute(Qt::WA_MacShowFocusRect, false);

    mAddress = currentAddress.isEmpty() ? defaultAddress : currentAddress;
    const int separator = mAddress.indexOf(QLatin1String("://"));
    const QString scheme = separator < 0 ? mAddress : mAddress.left(separator);
    const QString rest = separator < 0 ? mAddress.mid(2) : mAddress.mid(separator + 3);

    mUi->cb_edit_scheme->addItem(QStringLiteral("https://"), QStringLiteral("https"));
    mUi->cb_edit_scheme->addItem(QStringLiteral("http://"), QStringLiteral("http"));
    const int index = mUi->cb_edit_scheme->findData(scheme, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    mUi->cb_edit_scheme->setCurrentIndex(index < 0 ? 0 : index);

    mUi->edit_host->setText(rest);
    connectDialogBox_OkCancel(mUi->buttonBox);
    setMinimumSize(500, 150);
}

EditionShopBaseUrlDialog::~EditionShopBaseUrlDialog()
{
    delete mUi;
}

QString EditionShopBaseUrlDialog::normalizedAddress(const QString& scheme, const QString& hostAndPath)
{
    const QString prefix = scheme.simplified() + QStringLiteral("://");
    QString text = hostAndPath.simplified();
    text.replace(QStringLiteral("//"), QStringLiteral("/"));
    QString address = prefix + text;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');

    // The site ends at the first "/" after the scheme, whichever the scheme: a "/" typed first
    // ends an empty site, and is dropped.
    const int slash = address.indexOf(QLatin1Char('/'), prefix.size());
    QString site = slash < 0 ? address : address.left(slash);
    QString path = slash < 0 ? QString() : address.mid(slash + 1);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site + path;
}

void EditionShopBaseUrlDialog::accept()
{
    if (!InputValidatorUtils::validateNoEmpty(mUi->edit_host, QString()))
        return;
    const QString address = normalizedAddress(mUi->cb_edit_scheme->currentData().toString(), mUi->edit_host->text());
    // mAddress is compared as it was given, not normalised: an initial address without its final
    // "/" counts as changed even if the user typed nothing.
    if (address == mAddress) {
        QDialog::reject();
        return;
    }
    // Checked before anything is stored, so a refused address leaves the project as it was and the
    // dialog open.
    if (!ServerInstallOperation::isAcceptedShopUrl(address)) {
        MessageBoxDravo::warning(this, tr("Shop internet address"),
                                 tr("The address \"%1\" is not a usable shop address: give a host name, then optionally a "
                                    "folder made of letters, digits, \".\", \"_\", \"~\" and \"-\".")
                                     .arg(address.left(200)));
        return;
    }

    Project* project = Project::instance();
    // This is a local copy: the new address reaches the project only through
    // setNexaDBInformation().
    NexaDBInformation information = project->nexaDBInformation();
    if (information.isConnectedToCloud()) {
        // Kept with the project's server information, which the project reloads at once.
        information.setShopUrl(address);
        Errorable error;
        // On failure the dialog stays open and mAddress keeps its old value, so OK can be tried
        // again.
        if (!project->setNexaDBInformation(information, &error)) {
            MessageBoxDravo::warning(this, tr("Shop internet address"), error.errorMessages());
            return;
        }
    } else {
        // The existing connection id is passed on, so only the address changes.
        project->setWebServiceSettings(WebServiceSettings(address, project->webServiceSettings().connexionId()));
        project->loadNexaDBInformation();
    }
    mAddress = address;
    QDialog::accept();
}
