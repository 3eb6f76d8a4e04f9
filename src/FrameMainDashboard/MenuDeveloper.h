#pragma once
// The developer panel of the dashboard (developer or qualification mode only): actions on the
// open project and on the program's message files that report through the log only. The
// structure scenarios ("Test unitaires") are offered disabled in this build.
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
    // Adds every message key that the web-app sources use to each language's message file
    // (LocalizedMessage::localizerConfig()), with no text. A file is read from the writable
    // folder when it has a copy there, else from the messages folder, and written to the
    // writable folder; the walk stops at the first file whose name gives no language.
    void UP_TR();
    // Logs the PrestaShop domain and text of the messages the web-app uses (FrontTranslator).
    void importTranslationPresta();

private:
    bool loadTestServerSettings(ServerSettings& settings);
};
