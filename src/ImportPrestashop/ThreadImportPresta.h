#pragma once
// The worker behind the import wizard: discovers the installations on the chosen server,
// hands the list over, waits for the user's choice (mainWake()) or an interruption, then
// imports the chosen installation into the project. An interruption at any point ends the run
// with the project as it was (the engine's transaction) and the host's scripts removed.
//
// Progress is relayed as it comes: the discoverer's and the engine's progress signals, and the
// engine's row by row texts ("record 12 / 300") as this thread's threadProgress, at most ten
// a second.
#include "PrestaImporter.h"
#include "PrestaInstallInfo.h"
#include "Thread.h"

#include <QList>
#include <QMap>
#include <QStringList>

class LocalSqlDatabase;

// What the wizard and its thread share: written by the GUI before the thread reads it (the
// connection before discovery starts, the chosen installation before mainWake()).
struct ImportWizardInfos
{
    ServerSettings mServerSettings;
    PrestaInstallInfo mChosenInstall;
    QList<PrestaInstallInfo> mInstalls;
    QString mError;
    const LocalSqlDatabase* mDatabase = nullptr;
};

class ThreadImportPresta : public Thread
{
    Q_OBJECT
public:
    explicit ThreadImportPresta(const ImportWizardInfos* infos);

    bool importShop();
    bool discoverPrestaInstalls(QList<PrestaInstallInfo>& list);
    QString errorText() const { return mError; }
    // Whether the last import was committed to the project.
    bool imported() const { return mImported; }
    // The rows the last import skipped, by remote table.
    QMap<QString, int> droppedRows() const { return mDroppedRows; }
    // What the last import brought and left behind.
    PrestaImportReport report() const { return mReport; }

signals:
    // `unreadable`: the configuration files found that could not be read.
    void displayPrestaInstallsInfos(const QList<PrestaInstallInfo>& list, const QStringList& unreadable);
    void importFinished();
    void errorOccured(const QString& error);
    void progress(qreal fraction);
    void progress(const QString& text);
    void subProgress(qreal fraction);
    void subProgress(const QString& text);

protected:
    void run() override;

private:
    const ImportWizardInfos* mInfos;
    QString mError;
    bool mImported = false;
    QMap<QString, int> mDroppedRows;
    PrestaImportReport mReport;
};

Q_DECLARE_METATYPE(QList<PrestaInstallInfo>)
