#pragma once
#include "GeneratedResourceFile.h"

class QTextStream;

// A generated PHP file (or a file beside them, such as ".htaccess") of the shop's web folder.
//
// Layout of the web folder (the generation folder):
//   <entry files>                 type WEBAPP_ENTRY: "api_app.php", "shop_index.php", ".htaccess"...
//   app/                          RES_APP_FOLDER: the server application's classes, PSR-4
//                                 namespace "App" (app/Front/X.php is class App\Front\X)
//   loader/                       RES_LOADER_FOLDER: the autoloader
//   nexadb/                       the framework's own server files (PackDeclaration::NEXADB_FOLDER)
class BaseFilePhp : public GeneratedResourceFile
{
public:
    enum TypeWebAppResource {
        WEBAPP_ENTRY = 1,    // at the top of the web folder, run directly by the web server
        WEBAPP_RESOURCE = 3  // in the application folder, only included by other PHP files
    };

    static const QString RES_APP_FOLDER;    // "app"
    static const QString RES_LOADER_FOLDER; // "loader"
    static const QString PHP_NAMESPACE_ROOT; // "App", the namespace of RES_APP_FOLDER

    explicit BaseFilePhp(TypeWebAppResource type);
    ~BaseFilePhp() override;

    TypeWebAppResource typeResource() const { return mType; }

    // The folder of this type of resource, relative to the web folder, empty or ending with
    // "/": "" for WEBAPP_ENTRY, "app/" for WEBAPP_RESOURCE.
    QString baseResFolderPattern() const;
    static QString baseResFolderPattern(TypeWebAppResource type);

    // The PHP namespace of this file: the folders of filepath() below RES_APP_FOLDER under
    // PHP_NAMESPACE_ROOT ("app/Front/market_constants/Taxes.php": "App\Front\market_constants");
    // empty outside the application folder.
    QString phpNamespace() const;

    // Writes "<?php", a "Generated file" comment, the namespace line when the file has one,
    // and a guard that stops the script when the web server is asked for this file itself;
    // the text ends with a line feed. Fails (setBuildError) when a folder of the path is not a
    // PHP identifier.
    void writeHeaderPhpWithNamespace(QTextStream& stream) const;

    // A template compiled into the program (a Qt resource path such as ":/webapp/api.php",
    // or a file path) with the folder placeholders "{loader_folder}" and "{app_folder}"
    // replaced by RES_LOADER_FOLDER and RES_APP_FOLDER. A missing or unreadable template fails
    // the file (setBuildError) and gives empty bytes.
    QByteArray readResourceContent(const QString& resourcePath) const;

    // The shop's web address of the generation under way (GeneratedResourceFileManager's
    // context); empty when none is set.
    static QString applicationBaseUrl();
    // The project's developer mode for the generation under way (off when no context is set).
    static bool developerMode();

private:
    TypeWebAppResource mType;
};
