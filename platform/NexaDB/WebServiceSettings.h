#pragma once
#include <QString>

// Where the project's server application answers: its web address, and the id of the saved
// connection (the connection wallet's) whose admin password authenticates on it. No secret is
// held here, so the settings can be copied, stored with the project and logged.
class WebServiceSettings
{
public:
    explicit WebServiceSettings(const QString& url = QString(), const QString& connexionId = QString())
        : mUrl(url), mConnexionId(connexionId)
    {
    }
    QString url() const { return mUrl; }
    QString connexionId() const { return mConnexionId; }
    bool isEmpty() const { return mUrl.isEmpty(); }

private:
    QString mUrl;
    QString mConnexionId;
};
