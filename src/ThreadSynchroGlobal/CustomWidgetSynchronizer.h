#pragma once
// The face of the dashboard's synchronisation tile: shows whether a synchronisation runs and
// the progress of a server pack update.
#include "ServerErrorCode.h"

#include <QPointer>
#include <QWidget>

class BaseThreadSynchroGlobal;
class QLabel;

class CustomWidgetSynchronizer : public QWidget
{
    Q_OBJECT
public:
    explicit CustomWidgetSynchronizer(QWidget* parent = nullptr);

    // Follows the thread (kept in a guarded pointer), the project's state and the server's codes.
    void connectThreadSync(BaseThreadSynchroGlobal* thread);
    bool isSyncRunning() const { return mRunning; }
    QString stateText() const;

public slots:
    void onSyncStarted();
    void onSyncFinished();
    void onStateNexaDBChanged();
    void onServerCodeSended(ServerErrorCode::ErrorCode code);
    void onProgressUpdatePack(qreal progress);

private:
    void refresh();

    QPointer<BaseThreadSynchroGlobal> mThread;
    QLabel* mState;
    bool mRunning = false;
    qreal mProgress = -1;
};
