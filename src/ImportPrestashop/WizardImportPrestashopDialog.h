#pragma once
// Tools > "Import a Prestashop shop": the merchant chooses (or adds) the shop's server
// connection in the connection wallet, the program finds the PrestaShop installations there,
// the merchant chooses one and its catalogue is imported into the open project.
//
// The work runs in a ThreadImportPresta that the discovery slide starts; the thread's signals
// move the wizard on (to the choice, then to the finish or the error slide). Closing the wizard
// while the discovery or the import runs asks first; Yes stops the thread and waits for it, so
// the wizard closes with the project as it was (the engine's transaction); a question still
// open when the work ends closes, the slide then shown saying what holds. Elsewhere it closes
// without a question.
#include "StopWorkQuestion.h"
#include "ThreadImportPresta.h"
#include "Wizard.h"

#include <QPointer>
#include <QStringList>

class WizardImportPrestashopDialog : public Wizard
{
    Q_OBJECT
public:
    enum Slides { SLIDE_SERVER = 0, SLIDE_DISCOVERY, SLIDE_INSTALLS, SLIDE_IMPORT, SLIDE_FINISH, SLIDE_ERROR };

    // Imports into the open project's database.
    explicit WizardImportPrestashopDialog(QWidget* parent = nullptr);
    ~WizardImportPrestashopDialog() override;

    // A new thread on the shared state, wired to this wizard, not started. A thread made
    // before is let go (asked to stop when it still runs); each thread deletes itself when done.
    ThreadImportPresta* newThread();
    ThreadImportPresta* thread() const { return mThread; }
    ImportWizardInfos& wizardInfos() { return mInfos; }
    // The configuration files of the last discovery that could not be read.
    QStringList unreadableInstalls() const { return mUnreadable; }
    // What the finished import brought and left behind.
    const PrestaImportReport& importReport() const { return mReport; }
    // True while the import thread runs.
    bool isWorking() const;

signals:
    void finishedSuccessfully();

public slots:
    void onProgressChanged(qreal value);
    void onProgressChanged(const QString& text);
    void onSubProgressChanged(qreal value);
    void onSubProgressChanged(const QString& text);
    void onDisplayPrestaInstallsInfos(const QList<PrestaInstallInfo>& list, const QStringList& unreadable);
    void onErrorOccured(const QString& error);
    void onImportFinished();
    void reject() override;
    // Closes without asking, nobody being there to answer: an import in progress is stopped and
    // the project put back as it was; what an ended import committed stays.
    void closeUnattended();

private:
    // Asks the thread to stop and waits for it, showing that the project is being put back.
    void stopThread();

    ImportWizardInfos mInfos;
    QPointer<ThreadImportPresta> mThread;
    bool mSuccess = false;
    // Asked while the discovery or the import runs; it goes once they end.
    StopWorkQuestion mStopQuestion;
    QStringList mUnreadable;
    PrestaImportReport mReport;
};
