/*
 * Shows a modal dialog for a shop's admin password and guards its sending over plain http. Callers
 * normally go through askPassword, which runs the dialog and copies the password out after
 * acceptance. Accepting passes through the plain http confirmation, which is also a static method
 * usable without the dialog. The wording comes from one store shared by the whole process, read
 * when a dialog is built or a confirmation asked, with translated defaults for empty texts.
 */
#include "AuthenticationWidget.h"

#include "DrawUtils.h"
#include "MessageBoxDravo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The function-local static is built at the first call, so the wording can be set or read at any
// point of start-up, whatever the order of other static objects.
CustomSettingAuthentication& store()
{
    static CustomSettingAuthentication settings;
    return settings;
}

QLabel* wrappedPlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps QLabel from detecting markup: tags in a shop address or a custom wording
    // are displayed as typed characters, not rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

void AuthenticationWidget::setCustomSettings(const CustomSettingAuthentication& settings)
{
    store() = settings;
}

CustomSettingAuthentication AuthenticationWidget::customSettings()
{
    return store();
}

AuthenticationWidget::AuthenticationWidget(QWidget* parent, const QString& shopUrl)
    : DialogBase(parent)
    , mShopUrl(shopUrl)
{
    const CustomSettingAuthentication wording = customSettings();
    const QString title = wording.mTitle.isEmpty() ? tr("Shop authentication") : wording.mTitle;
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = wrappedPlainLabel(title, this);
    DrawUtils::setWidgetTextBold(heading);
    layout->addWidget(heading);
    QLabel* shop = wrappedPlainLabel(tr("Shop: %1").arg(shopUrl), this);
    shop->setObjectName(QStringLiteral("shop"));
    layout->addWidget(shop);
    QLabel* prompt = wrappedPlainLabel(wording.mTextPassword.isEmpty() ? tr("Shop admin password") : wording.mTextPassword, this);
    prompt->setObjectName(QStringLiteral("prompt"));
    layout->addWidget(prompt);
    mPassword = new QLineEdit(this);
    mPassword->setObjectName(QStringLiteral("password"));
    mPassword->setEchoMode(QLineEdit::Password);
    prompt->setBuddy(mPassword);
    layout->addWidget(mPassword);
    QLabel* warning = wrappedPlainLabel(tr("This address is not encrypted (http://): the password would travel in clear "
                                      "over the network."),
                                   this);
    warning->setObjectName(QStringLiteral("httpWarning"));
    warning->setStyleSheet(QStringLiteral("color: #b00020;"));
    warning->setVisible(isPlainHttp());
    layout->addWidget(warning);
    QDialogButtonBox* box = addDialogBox_OkCancel(layout);
    mOk = box->button(QDialogButtonBox::Ok);
    // The field starts empty and textChanged has not fired yet, so OK has to be disabled by hand;
    // the connection below then follows the text.
    mOk->setEnabled(false);
    connect(mPassword, &QLineEdit::textChanged, this, [this](const QString& text) { mOk->setEnabled(!text.isEmpty()); });
    setMinimumWidth(380);
}

QString AuthenticationWidget::password() const
{
    return mPassword->text();
}

bool AuthenticationWidget::isPlainHttp() const
{
    return isPlainHttpUrl(mShopUrl);
}

bool AuthenticationWidget::isPlainHttpUrl(const QString& shopUrl)
{
    // Blanks around the address and the case of the scheme don't matter. The whole scheme is
    // compared, so "https" doesn't match "http".
    return QUrl(shopUrl.trimmed()).scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

bool AuthenticationWidget::confirmPlainHttp(QWidget* parent, const QString& shopUrl)
{
    if (!isPlainHttpUrl(shopUrl))
        return true;
    const CustomSettingAuthentication wording = customSettings();
    return MessageBoxDravo::question(parent, wording.mTitle.isEmpty() ? tr("Shop authentication") : wording.mTitle,
                                     tr("The shop %1 is reached without encryption: the password will travel in clear "
                                        "and could be read on the way. Send it anyway?")
                                         .arg(shopUrl),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void AuthenticationWidget::accept()
{
    // accept() is a public slot and can be reached without the OK button, so the empty password is
    // refused here as well.
    if (mPassword->text().isEmpty())
        return;
    // Declining leaves the dialog open with the typed password still in place; the user can
    // confirm later or cancel.
    if (!confirmPlainHttp(this, mShopUrl))
        return;
    DialogBase::accept();
}

void AuthenticationWidget::reject()
{
    // Cleared before closing, so password() returns an empty string after a cancel.
    mPassword->clear();
    DialogBase::reject();
}

bool AuthenticationWidget::askPassword(QWidget* parent, const QString& shopUrl, QString& password)
{
    AuthenticationWidget dialog(parent, shopUrl);
    // On a cancel the caller's `password` is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = dialog.password();
    return true;
}
