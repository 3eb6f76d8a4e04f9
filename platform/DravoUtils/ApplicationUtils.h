#pragma once
// The application's folders and modes.
//
// Folders (absolute, ending with "/", made when missing), each overridable by an environment
// variable so that tests and developers never touch the user's own files:
//   pathDocuments()            TM_DOCUMENTS_DIR, else the user's documents folder
//   pathDatas()                TM_DATA_DIR, else a "data" folder beside the executable when
//                              there is one (a build tree), else the application's data folder
//   pathApplicationSettings()  TM_SETTINGS_DIR, else the application's settings folder
//
// Modes, all off by default. Each is read from its environment variable when it is set
// ("1", "true", "yes", "on" switch it on; any other value off), else from the key of the same
// name in "<settings folder>/developer.ini":
//   developer mode     TM_DEVELOPER_MODE      developer_mode
//   qualification mode TM_QUALIF_MODE         qualif_mode
//   developer machine  TM_DEVELOPER_MACHINE   developer_machine  (the developers' test machine)
// developerSetting() reads the developers' other settings the same way (a text, empty when unset).

#include <QString>

class ApplicationUtils
{
public:
    static QString pathDocuments();
    static QString pathDatas();
    static QString pathApplicationSettings();

    static bool detectDeveloperMode();
    static bool detectQualifMode();
    static bool detectDeveloperModeOrQualifMode();
    static bool detectDeveloperMachine();
    // The environment variable when it is set, else the key of developer.ini (empty when neither).
    static QString developerSetting(const char* variable, const char* key);
    // Label of the active mode(s), e.g. for the developer tile; empty when none is on.
    static QString labelDeveloperMode_QualifMode();

    // High-DPI scaling and pixmaps; call before the QApplication exists.
    static void enableHightDPIMode();

    static const char* const ENV_DOCUMENTS_DIR;
    static const char* const ENV_DATA_DIR;
    static const char* const ENV_SETTINGS_DIR;
    static const char* const ENV_DEVELOPER_MODE;
    static const char* const ENV_QUALIF_MODE;
    static const char* const ENV_DEVELOPER_MACHINE;
    static const char* const DEVELOPER_SETTINGS_FILE;
};
