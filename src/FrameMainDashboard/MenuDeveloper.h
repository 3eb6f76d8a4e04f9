#pragma once
// The developer panel of the dashboard (developer or qualification mode only): actions on the
// open project, the program's message files and the developer's test servers, which report
// through the log only. The slots without a button are for a developer's debugger or scripts.
//
// The developer's settings, each from its environment variable, else from its key of the
// settings folder's developer.ini (ApplicationUtils::developerSetting):
//   the test shop server  TM_DEVELOPER_CONNECTION        developer_connection   (a wallet id)
//   the PrestaShop server TM_DEVELOPER_PRESTA_CONNEXION  developer_presta_connection
//   the test images       TM_DEVELOPER_TEST_IMAGES       developer_test_images
//                         (a folder; by default "test_images" in the documents folder)
// The two connections are read only on the developer's test machine
// (ApplicationUtils::detectDeveloperMachine()), except by "Test unitaires".
#include <QFrame>

class ServerSettings;

class MenuDeveloper : public QFrame
{
    Q_OBJECT
public:
    // The wallet connection that "Dummy import PRESTASHOP" searches (a connection id).
    static constexpr const char* ENV_PRESTA_CONNEXION = "TM_DEVELOPER_PRESTA_CONNEXION";
    static constexpr const char* ENV_TEST_IMAGES = "TM_DEVELOPER_TEST_IMAGES";

    explicit MenuDeveloper(QWidget* parent);

    // The developer's test shop server: unchanged (true) off the test machine; false (logged)
    // when its connection can't be loaded.
    bool loadTestServerSettings(ServerSettings& settings);
    // Opens the project at `path` and closes the panel.
    void openProject(const QString& path);
    // Where UP_TR() writes: "UP_TR/<date>-<time>/" in the data folder, a new folder each run.
    static QString newKeysFolder();

public slots:
    // Discovers the PrestaShop installations of the developer's connection and imports the
    // first into the open project.
    void importPresta();
    // Takes the test shop server out of pause mode and logs the state it then reports.
    void test();
    // Removes the data of every table of the open project (the tables stay), in one transaction.
    void clearLocalDatabase();
    // Adds every message key that the web-app sources use (FrontTranslator::webAppItems())
    // to each language's message file of the program (LocalizedMessage::localizerConfig()),
    // with no text, and writes the files to a new folder of their own, newKeysFolder(), for
    // the developer to bring into the sources: never where the program reads its messages.
    // The walk stops at the first file whose name gives no language.
    void UP_TR();
    // Re-encodes every stored image of the project as JPEG within 800 x 800 (quality 80),
    // each through a new stored file so that a failure leaves the old one in place.
    void changeSizeMaxImageOfProject();
    // Forgets the local session cookie and the authentication cache.
    void clearCookieAndCache();
    // Runs the structure scenarios "Test market modele" then "Test foreign key options modele"
    // on the test shop server.
    void runTestUnitaires();
    // Edits the program's own messages (FrameTraductionMessages, administration mode), modally.
    void openlocalizationManager();
    // Logs the name of every open SQL connection.
    void displaySqlConnections();
    // Shows the icon selector filled with the test images, modally.
    void openImageChooser();
    // Logs the PrestaShop domain and text of the messages the web-app uses (FrontTranslator).
    void importTranslationPresta();
};
