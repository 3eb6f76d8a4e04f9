#pragma once
// The worker behind the import wizard: discovers the installations on the chosen server,
// hands the list over, waits for the user's choice (mainWake()) or an interruption, then
// imports the chosen installation into the project. An interruption at any point ends the run
// with the project as it was (the engine's transaction) and the host's scripts removed.
#include "PrestaImporter.h"
#include "PrestaInstallInfo.h"
#include "Thread.h"

#include <QList>
#include <QMap>
#include <QStringList>

class LocalSqlDatabase;

// What the wizard and its thread share: written by the GUI before the thread reads it.
struct ImportWizardInfos
{
    ServerSettings mServerSettings;
    PrestaInstallInfo mChosenInstall;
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
    // The rows the last import skipped, by remote table.
    QMap<QString, int> droppedRows() const { return mDroppedRows; }
    // What the last import brought and left behind.
    PrestaImportReport report() const { return mReport; }

signals:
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
    QMap<QString, int> mDroppedRows;
    PrestaImportReport mReport;
};

Q_DECLARE_METATYPE(QList<PrestaInstallInfo>)
