#pragma once
// The start of a test-only program standing for a desktop run by a test: the program's folders
// under `testFolder` (another computer's), the shop's model, and the shop's password read from
// standard input and given to every login.
#include "TestFiles.h"

#include "AuthenticationCacheManager.h"
#include "MarketDatabaseModel.h"

#include <iostream>
#include <string>

inline void startChildDesktop(const QString& testFolder)
{
    useTestFolders(testFolder);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    std::string line;
    std::getline(std::cin, line);
    const QString password = QString::fromStdString(line);
    AuthenticationCacheManager::setPasswordProvider([password](const WebServiceSettings&, QString& given) {
        given = password;
        return true;
    });
}
