#pragma once
// The developer panel of the dashboard (developer or qualification mode only): actions on the
// open project that report through the log only. The translation tools ("UP_TR", "IMPORT
// TRADUC PRESTA PRESTASHOP") and the structure scenarios are offered disabled in this build.
#include <QFrame>

class ServerSettings;

class MenuDeveloper : public QFrame
{
    Q_OBJECT
public:
    // The wallet connection that "Dummy import PRESTASHOP" searches (a connection id).
    static constexpr const char* ENV_PRESTA_CONNEXION = "TM_DEVELOPER_PRESTA_CONNEXION";

    explicit MenuDeveloper(QWidget* parent);

public slots:
    // Discovers the PrestaShop installations of the developer's connection and imports the
    // first into the open project.
    void importPresta();
    // Re-encodes every stored image of the project as JPEG within 800 x 800 (quality 80),
    // each through a new stored file so that a failure leaves the old one in place.
    void changeSizeMaxImageOfProject();
    // Forgets the local session cookie and the authentication cache.
    void clearCookieAndCache();
    // Logs the name of every open SQL connection.
    void displaySqlConnections();

private:
    bool loadTestServerSettings(ServerSettings& settings);
};
