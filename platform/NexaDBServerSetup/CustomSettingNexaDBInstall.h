#pragma once
#include <QString>

// Wording of the wizard that installs a project on its server, set by the application.
class CustomSettingNexaDBInstall
{
public:
    CustomSettingNexaDBInstall() = default;
    CustomSettingNexaDBInstall(const QString& title, const QString& description, const QString& illustration,
                               const QString& textPassword, const QString& questionDetach)
        : mTitle(title), mDescription(description), mIllustration(illustration), mTextPassword(textPassword),
          mQuestionDetach(questionDetach)
    {
    }

    QString mTitle;
    QString mDescription;
    // Resource path of the picture of the wizard's side panel.
    QString mIllustration;
    QString mTextPassword;
    // Asked before a project connected to a server is detached from it.
    QString mQuestionDetach;
};
