#pragma once
#include "BaseFilePhp.h"

// A file at the top of the shop's web folder copied from a template compiled into the program
// (resources/server_entry): "api_app.php", "shop_index.php", "shop_testunit.php", ".htaccess".
// The framework fills the folder placeholders of the template ("{loader_folder}", "{app_folder}").
class ServerEntryFile : public BaseFilePhp
{
public:
    ServerEntryFile(const QString& fileName, const QString& resourcePath);
    ~ServerEntryFile() override;

    // baseResFolderPattern() (the top of the web folder) + the file name.
    QString filepath() const override;
    // The template as the framework reads it.
    QByteArray toFileData() const override;

protected:
    QString resourcePath() const { return mResourcePath; }

private:
    QString mFileName;
    QString mResourcePath;
};
