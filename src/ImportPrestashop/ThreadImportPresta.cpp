/*
 * Runs a discovery and then an import in one worker thread, with a pause between them for the
 * user's choice. run() calls importShop(), which calls discoverPrestaInstalls(), emits the list
 * through it, sleeps until woken and then imports the chosen installation. A failing step leaves
 * its reason in mError and returns false, and run() alone turns that into errorOccured(). Success
 * is told by importFinished() instead.
 */
#include "ThreadImportPresta.h"

#include "LogUtils.h"
#include "PrestaDiscoverer.h"
#include "PrestaImporter.h"

#include <QElapsedTimer>

ThreadImportPresta::ThreadImportPresta(const ImportWizardInfos* infos)
    : Thread(nullptr)
    , mInfos(infos)
{
    // Qt needs the type registered to carry the list in a queued signal from this worker to the
    // GUI thread.
    qRegisterMetaType<QList<PrestaInstallInfo>>("QList<PrestaInstallInfo>");
}

void ThreadImportPresta::run()
{
    if (!importShop()) {
        if (isInterruptionRequested())
            LOG_STREAM(1) << "import of the PrestaShop shop stopped before its end: the project is as it was";
        // An error already given by the discoverer or the importer is kept; the cancel text only
        // fills an empty one.
        if (mError.isEmpty() && isInterruptionRequested())
            mError = tr("The import was cancelled: the project is as it was.");
        emit errorOccured(mError);
    }
}

bool ThreadImportPresta::discoverPrestaInstalls(QList<PrestaInstallInfo>& list)
{
    list.clear();
    PrestaDiscoverer discoverer(mInfos->mServerSettings);
    addThreadableChild(&discoverer);
    // Direct, as this object may live in another thread than the one running here: the signal is
    // passed on at once instead of waiting in that thread's event loop.
    connect(&discoverer, qOverload<qreal>(&PrestaDiscoverer::progress), this, qOverload<qreal>(&ThreadImportPresta::progress),
            Qt::DirectConnection);
    connect(&discoverer, qOverload<const QString&>(&PrestaDiscoverer::progress), this,
            qOverload<const QString&>(&ThreadImportPresta::progress), Qt::DirectConnection);
    if (!discoverer.listPrestaInstalls(list)) {
        mError = discoverer.error();
        return false;
    }
    emit displayPrestaInstallsInfos(list, discoverer.unreadableInstalls());
    return true;
}

bool ThreadImportPresta::importShop()
{
    QList<PrestaInstallInfo> list;
    if (!discoverPrestaInstalls(list))
        return false;
    // Sleeps until mainWake(). An interruption may also end the wait, without any choice made, so
    // it is tested before mChosenInstall is read.
    mainWaitForCondition();
    if (isInterruptionRequested())
        return false;
    if (!mInfos->mDatabase) {
        mError = tr("Open or create a project to import a shop into.");
        return false;
    }
    // Copied once after the wake, so the import keeps one installation from start to end.
    const PrestaInstallInfo install = mInfos->mChosenInstall;
    PrestaImporter importer(mInfos->mDatabase, install.serverSettings());
    addThreadableChild(&importer);
    // Re-emitted from this worker at once; the wizard's connections queue them to the GUI.
    connect(&importer, qOverload<qreal>(&PrestaImporter::progress), this, qOverload<qreal>(&ThreadImportPresta::progress),
            Qt::DirectConnection);
    connect(&importer, qOverload<const QString&>(&PrestaImporter::progress), this,
            qOverload<const QString&>(&ThreadImportPresta::progress), Qt::DirectConnection);
    connect(&importer, qOverload<qreal>(&PrestaImporter::subProgress), this,
            qOverload<qreal>(&ThreadImportPresta::subProgress), Qt::DirectConnection);
    connect(&importer, qOverload<const QString&>(&PrestaImporter::subProgress), this,
            qOverload<const QString&>(&ThreadImportPresta::subProgress), Qt::DirectConnection);
    // Row by row texts come by the thousand: the screen gets one a tenth of a second, and each
    // new step's first.
    QElapsedTimer shown;
    QString shownTitle;
    connect(&importer, &PrestaImporter::threadProgress, this,
            [this, &shown, &shownTitle](const QString& title, const QString& detail) {
                // With an unchanged title, a text 40 ms after the last one shown is dropped and
                // one after 120 ms passes. A new title passes at once, and so does the first text,
                // as the timer is not yet valid. A step's last text may be among those dropped.
                if (title == shownTitle && shown.isValid() && shown.elapsed() < 100)
                    return;
                shownTitle = title;
                shown.start();
                emitThreadProgress(title, detail);
            },
            Qt::DirectConnection);
    const bool imported = importer.importShop(install);
    // Taken before the result is tested, so that a failed import leaves its counts and report too.
    mDroppedRows = importer.droppedRows();
    mReport = importer.report();
    if (!imported) {
        mError = importer.errorString();
        return false;
    }
    // Set before the signal, so that whoever receives importFinished() already finds imported()
    // true.
    mImported = true;
    emit importFinished();
    return true;
}
