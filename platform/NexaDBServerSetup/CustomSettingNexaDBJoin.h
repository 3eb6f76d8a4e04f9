#pragma once
#include <QString>

// Wording of the wizard that joins a project already installed on a server.
class CustomSettingNexaDBJoin
{
public:
    CustomSettingNexaDBJoin() = default;
    CustomSettingNexaDBJoin(const QString& title, const QString& description, const QString& illustration,
                            const QString& textPassword, const QString& questionDetach)
        : mTitle(title), mDescription(description), mIllustration(illustration), mTextPassword(textPassword),
          mQuestionDetach(questionDetach)
    {
    }

    QString mTitle;
    QString mDescription;
    QString mIllustration;
    QString mTextPassword;
    QString mQuestionDetach;
};
