#pragma once
// A new shop project opened in a test folder, and what it knows of its server.
#include "Errorable.h"
#include "MarketDatabaseModel.h"
#include "NexaDBInformation.h"
#include "ProjectShop.h"

#include <QDir>
#include <QString>

// Opens a new shop project in `folder` (made when missing); false with the reason in `why`.
inline bool openNewShopProject(const QString& folder, QString* why)
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    ProjectShop* project = ProjectShop::instance();
    if (!project || !QDir().mkpath(folder)) {
        *why = QStringLiteral("no project singleton or no folder ") + folder;
        return false;
    }
    if (!project->openProject(folder, true, nullptr)) {
        *why = project->errorMessage();
        return false;
    }
    return true;
}

// Stores the open project's server: the shop at `url` through the wallet connection
// `connexionId`, installed or not. False with the reason in `why`.
inline bool setProjectServer(const QString& url, bool installed, const QString& connexionId, QString* why)
{
    NexaDBInformation information;
    information.setConnexionId(connexionId);
    information.setShopUrl(url);
    information.setInstalled(installed);
    Errorable error;
    if (!Project::instance()->setNexaDBInformation(information, &error)) {
        *why = error.errorMessage();
        return false;
    }
    return true;
}
