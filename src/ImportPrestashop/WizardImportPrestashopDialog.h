#pragma once
// Tools > "Import a Prestashop shop": choose a server of the connection wallet, let the
// program find the PrestaShop installations there, choose one, and import its catalogue into
// the open project. Closing the wizard while it works stops the work and waits for it: the
// project is then as it was before.
#include "ThreadImportPresta.h"
#include "Wizard.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;
class WizardSlideError;
class WizardSlideFinish;
class WizardSlideProgress;

class WizardImportPrestashopDialog : public Wizard
{
    Q_OBJECT
public:
    enum Slides { SLIDE_SERVER = 0, SLIDE_DISCOVERY, SLIDE_INSTALLS, SLIDE_IMPORT, SLIDE_FINISH, SLIDE_ERROR };

    WizardImportPrestashopDialog(const LocalSqlDatabase* database, QWidget* parent = nullptr);
    ~WizardImportPrestashopDialog() override;

    const ImportWizardInfos& infos() const { return mInfos; }
    // True while the import thread runs.
    bool isWorking() const;

public slots:
    void reject() override;

private:
    friend class SlideImportServer;
    friend class SlideImportInstalls;
    friend class SlideImportDiscovery;
    friend class SlideImportRun;

    void startDiscovery();
    void onInstallsFound(const QList<PrestaInstallInfo>& installs, const QStringList& unreadable);
    void onFinished();
    void onError(const QString& error);
    // Asks the thread to stop and waits for it, showing that it is stopping.
    void stopThread();

    ImportWizardInfos mInfos;
    QList<PrestaInstallInfo> mInstalls;
    QStringList mUnreadable;
    QPointer<ThreadImportPresta> mThread;
    WizardSlideProgress* mDiscoverySlide = nullptr;
    WizardSlideProgress* mImportSlide = nullptr;
    WizardSlideFinish* mFinishSlide = nullptr;
    WizardSlideError* mErrorSlide = nullptr;
    QListWidget* mInstallList = nullptr;
    QLabel* mUnreadableLabel = nullptr;
    QComboBox* mServers = nullptr;
};
