#pragma once
// Asks the shop's admin password, with the application's wording (setCustomSettings, given
// once at start-up), for the shop at a given address. Before a password goes to a plain
// "http://" address the dialog says it would travel unencrypted and asks for confirmation.
// The password is handed to the caller only: never logged, never kept by the dialog.
//
//   QString password;
//   if (AuthenticationWidget::askPassword(this, settings.url(), password))
//       login(password);

#include "CustomSettingAuthentication.h"
#include "DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class AuthenticationWidget : public DialogBase
{
    Q_OBJECT
public:
    AuthenticationWidget(QWidget* parent, const QString& shopUrl);

    // The typed password; empty once the dialog was cancelled.
    QString password() const;
    // The address is plain http: the password would travel unencrypted.
    bool isPlainHttp() const;

    // Runs the dialog modally; true with `password` set when the user confirmed one.
    static bool askPassword(QWidget* parent, const QString& shopUrl, QString& password);

    // Whether `shopUrl` is plain http.
    static bool isPlainHttpUrl(const QString& shopUrl);
    // For a plain http address, says the password would travel in clear and asks whether to send
    // it anyway; true (without asking) for another address.
    static bool confirmPlainHttp(QWidget* parent, const QString& shopUrl);

    static void setCustomSettings(const CustomSettingAuthentication& settings);
    static CustomSettingAuthentication customSettings();

public slots:
    void accept() override;
    void reject() override;

private:
    QString mShopUrl;
    QLineEdit* mPassword;
    QPushButton* mOk;
};
