#pragma once
#include <QString>

// Wording of the server authentication widget, set by the application.
class CustomSettingAuthentication
{
public:
    CustomSettingAuthentication() = default;
    CustomSettingAuthentication(const QString& title, const QString& textPassword)
        : mTitle(title), mTextPassword(textPassword)
    {
    }

    QString mTitle;
    // The prompt above the password field.
    QString mTextPassword;
};
