#pragma once
// Editor of the shop's e-mail sending settings (SendEmailSettings): through an SMTP server
// (host, port, security, login) or, unticked, through the host's own mail function. OK checks
// the input and writes it into the given settings; a refused input is said in the dialog, which
// stays open with what was typed. Cancel leaves the settings as they were. The password field
// is masked unless "Show password" is ticked; the password goes into the settings sealed
// (SmtpSettings).
//
//   SendEmailSettingsDialog dialog(this, settings.emailSettings());
//   dialog.exec();   // settings changed on OK only

#include "DialogBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class InputValidator;
class SendEmailSettings;

class SendEmailSettingsDialog : public DialogBase
{
    Q_OBJECT
public:
    SendEmailSettingsDialog(QWidget* parent, SendEmailSettings& settings);

    // Why the typed values can't be kept (for the user), empty when they can.
    QString inputError() const;

public slots:
    void accept() override;

private slots:
    void updateEnabled();

private:
    SendEmailSettings& mSettings;
    QCheckBox* mSmtp;
    QLineEdit* mHost;
    // Typed as it stands (empty: the usual port); a port out of range is refused at OK.
    QLineEdit* mPort;
    InputValidator* mPortValidator;
    QComboBox* mSecurity;
    QCheckBox* mAuthentication;
    QLineEdit* mUsername;
    QLineEdit* mPassword;
    QCheckBox* mShowPassword;
    QLabel* mError;
};
