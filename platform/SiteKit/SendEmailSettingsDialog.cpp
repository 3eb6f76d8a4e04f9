/*
 * Fills a form from the stored SmtpSettings, enables its fields according to the two tick boxes,
 * and writes the input back on OK. After the constructor the widgets hold what is typed, and
 * nothing reaches the settings before accept(). accept() asks inputError() first, then changes a
 * copy of the SmtpSettings and hands it over whole as its last step, so a refusal on the way
 * leaves the stored settings untouched. The settings are held by reference and must outlive the
 * dialog.
 */
#include "SendEmailSettingsDialog.h"

#include "InputValidator.h"
#include "SendEmailSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

SendEmailSettingsDialog::SendEmailSettingsDialog(QWidget* parent, SendEmailSettings& settings)
    : DialogBase(parent), mSettings(settings)
{
    setWindowTitle(tr("E-mail sending settings"));
    setModal(true);
    const SmtpSettings& smtp = settings.smtpSettings();
    auto* layout = new QVBoxLayout(this);

    mSmtp = new QCheckBox(tr("Send the shop's e-mails through an SMTP server"), this);
    mSmtp->setObjectName(QStringLiteral("check_smtp"));
    mSmtp->setChecked(smtp.isEnabled());
    layout->addWidget(mSmtp);
    auto* note = new QLabel(tr("Unticked, the shop's web host sends them with its own mail function."), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* form = new QFormLayout;
    mHost = new QLineEdit(smtp.host(), this);
    mHost->setObjectName(QStringLiteral("edit_smtp_host"));
    mHost->setPlaceholderText(QStringLiteral("smtp.example.com"));
    form->addRow(tr("SMTP server"), mHost);
    // A stored port of 0 shows as an empty field, so the placeholder is seen instead of a number;
    // accept() turns an empty field back into 0.
    mPort = new QLineEdit(smtp.port() > 0 ? QString::number(smtp.port()) : QString(), this);
    mPort->setObjectName(QStringLiteral("edit_smtp_port"));
    mPort->setPlaceholderText(tr("Usual port"));
    mPortValidator = InputValidator::numberValidator(tr("Port"), 0, 65535, 0);
    // The dialog becomes the validator's parent and so deletes it; inputError() and accept() both
    // need it while the dialog lives.
    mPortValidator->setParent(this);
    mPort->setValidator(mPortValidator->liveValidator());
    form->addRow(tr("Port"), mPort);
    mSecurity = new QComboBox(this);
    mSecurity->setObjectName(QStringLiteral("combo_smtp_security"));
    mSecurity->addItem(tr("None"), int(SmtpSettings::PROTOCOL_NONE));
    mSecurity->addItem(tr("SSL"), int(SmtpSettings::PROTOCOL_SSL));
    mSecurity->addItem(tr("STARTTLS"), int(SmtpSettings::PROTOCOL_TLS));
    // findData() gives -1 for a value that is not in the list; qMax() makes that index 0, "None",
    // so currentData() has a protocol to return in accept().
    mSecurity->setCurrentIndex(qMax(0, mSecurity->findData(int(smtp.sMTPProtocol()))));
    form->addRow(tr("Security"), mSecurity);
    mAuthentication = new QCheckBox(tr("The server asks for a login"), this);
    mAuthentication->setObjectName(QStringLiteral("check_smtp_auth"));
    mAuthentication->setChecked(smtp.hasAuthentication());
    form->addRow(QString(), mAuthentication);
    mUsername = new QLineEdit(smtp.username(), this);
    mUsername->setObjectName(QStringLiteral("edit_smtp_user"));
    form->addRow(tr("User"), mUsername);
    mPassword = new QLineEdit(smtp.passwordValue(), this);
    mPassword->setObjectName(QStringLiteral("edit_smtp_password"));
    mPassword->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password"), mPassword);
    mShowPassword = new QCheckBox(tr("Show password"), this);
    mShowPassword->setObjectName(QStringLiteral("check_show_password"));
    form->addRow(QString(), mShowPassword);
    layout->addLayout(form);

    mError = new QLabel(this);
    mError->setObjectName(QStringLiteral("label_error"));
    mError->setWordWrap(true);
    mError->setStyleSheet(QStringLiteral("color: #a94442;"));
    mError->hide();
    layout->addWidget(mError);
    // A password sealed by another user or computer can't be shown: say so.
    if (smtp.hasPassword() && mPassword->text().isEmpty() && !smtp.passwordError().isEmpty()) {
        mError->setText(smtp.passwordError());
        mError->show();
    }
    addDialogBox_OkCancel(layout);

    connect(mSmtp, &QCheckBox::toggled, this, &SendEmailSettingsDialog::updateEnabled);
    connect(mAuthentication, &QCheckBox::toggled, this, &SendEmailSettingsDialog::updateEnabled);
    connect(mShowPassword, &QCheckBox::toggled, this, [this](bool shown) {
        mPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    // The boxes were set before their signals were connected, so the initial state has to be
    // applied here.
    updateEnabled();
}

// The login fields need both boxes ticked, the others only the SMTP one. Disabling a field keeps
// its text, so unticking and ticking again loses nothing, and accept() saves the disabled values
// too.
void SendEmailSettingsDialog::updateEnabled()
{
    const bool smtp = mSmtp->isChecked();
    for (QWidget* field : {static_cast<QWidget*>(mHost), static_cast<QWidget*>(mPort), static_cast<QWidget*>(mSecurity),
                           static_cast<QWidget*>(mAuthentication)})
        field->setEnabled(smtp);
    const bool login = smtp && mAuthentication->isChecked();
    for (QWidget* field : {static_cast<QWidget*>(mUsername), static_cast<QWidget*>(mPassword), static_cast<QWidget*>(mShowPassword)})
        field->setEnabled(login);
}

// Returns the first problem in the order of the form. With SMTP unticked nothing is checked, so
// half-filled server fields don't block OK.
QString SendEmailSettingsDialog::inputError() const
{
    if (!mSmtp->isChecked())
        return QString();
    // What the shop's server accepts as an SMTP host.
    static const QRegularExpression HOST(QStringLiteral("^[A-Za-z0-9.:\\[\\]-]{1,255}$"));
    const QString host = mHost->text().trimmed();
    if (host.isEmpty())
        return tr("Enter the address of the SMTP server.");
    if (!HOST.match(host).hasMatch())
        return tr("The SMTP server's address holds only letters, digits, dots, dashes and colons.");
    // A local copy goes to the validator, so the text in the field stays as typed. An empty port
    // skips the check because it stands for the usual one.
    QString port = mPort->text().trimmed();
    QString portError;
    if (!port.isEmpty() && !mPortValidator->validate(port, &portError))
        return portError;
    if (mAuthentication->isChecked() && mUsername->text().trimmed().isEmpty())
        return tr("Enter the user with which the shop logs in to the SMTP server.");
    return QString();
}

void SendEmailSettingsDialog::accept()
{
    const QString error = inputError();
    if (!error.isEmpty()) {
        mError->setText(error);
        mError->show();
        return;
    }
    // Starting from the stored settings rather than from new ones carries the sealed password over
    // when it is not changed below.
    SmtpSettings smtp = mSettings.smtpSettings();
    smtp.setEnabled(mSmtp->isChecked());
    smtp.setHost(mHost->text().trimmed());
    QString port = mPort->text().trimmed();
    // The port is validated again because inputError() skips it when SMTP is unticked; a port that
    // fails is then stored as 0, like an empty one. SmtpSettings::port() later turns 0 into the
    // protocol's default, for example 587 for STARTTLS.
    smtp.setPort(!port.isEmpty() && mPortValidator->validate(port) ? qRound(QLocale::c().toDouble(port)) : 0);
    smtp.setSMTPProtocol(static_cast<SmtpSettings::SMTPProtocol>(mSecurity->currentData().toInt()));
    smtp.setAuthentication(mAuthentication->isChecked());
    smtp.setUsername(mUsername->text().trimmed());
    // The password is sealed again only if it differs from the stored one. When a sealed password
    // can't be opened and the field was left empty, both sides are empty, so the sealed value is
    // kept instead of being wiped.
    if (mPassword->text() != smtp.passwordValue() && !smtp.setPasswordValue(mPassword->text())) {
        mError->setText(tr("The password can't be stored: %1").arg(smtp.passwordError()));
        mError->show();
        return;
    }
    mSettings.setSmtpSettings(smtp);
    DialogBase::accept();
}
