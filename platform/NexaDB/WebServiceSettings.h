#pragma once
#include <QString>

// Where the project's server application answers: its web address.
class WebServiceSettings
{
public:
    explicit WebServiceSettings(const QString& url = QString()) : mUrl(url) {}
    QString url() const { return mUrl; }
    bool isEmpty() const { return mUrl.isEmpty(); }

private:
    QString mUrl;
};
