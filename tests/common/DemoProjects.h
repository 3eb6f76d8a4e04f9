#pragma once
// The demo projects that the build made (TM_DEMO_PROJECTS_DIR, defined by the test targets that
// depend on them), offered in the data folder as a fresh build offers them.
#include "ApplicationUtils.h"
#include "FileUtils.h"
#include "NewProjectDialog.h"

#include <QFileInfo>
#include <QString>

// The folder of the demo projects in the data folder (ApplicationUtils::pathDatas()).
inline QString offeredDemoProjectsFolder()
{
    return ApplicationUtils::pathDatas() + QLatin1String(NewProjectDialog::DEMO_PROJECTS_FOLDER);
}

// Copies the build's demo projects into offeredDemoProjectsFolder(). True when they were copied
// or the build made none; false when the copy failed.
inline bool offerBuildDemoProjects()
{
#ifdef TM_DEMO_PROJECTS_DIR
    const QString built = QStringLiteral(TM_DEMO_PROJECTS_DIR);
    if (QFileInfo(built).isDir())
        return FileUtils::copyDir(built, offeredDemoProjectsFolder());
#endif
    return true;
}
