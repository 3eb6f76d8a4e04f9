#pragma once
// The face of the dashboard's synchronisation tile while a synchronisation runs: a loader, a
// thin bar along the bottom edge with the server pack update's progress, and an "Abort" button,
// shown while the pointer is over the tile, that asks the synchronisation thread to stop.
// Visible only while a synchronisation runs on a connected project and the last server code
// is 0 (no error) or 7 (the server is being updated).
#include "ServerErrorCode.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class BaseThreadSynchroGlobal;
class Button;
class LoaderWidget;

class CustomWidgetSynchronizer : public QWidget
{
    Q_OBJECT
public:
    explicit CustomWidgetSynchronizer(QWidget* parent = nullptr);

    // Follows the thread (kept in a guarded pointer), the project's state and the server's
    // codes and pack progress.
    void connectThreadSync(BaseThreadSynchroGlobal* thread);
    // Shows or hides the widget by the rule above.
    void updateVisibilityCustomWidget();

    bool isSyncRunning() const { return mRunning; }
    qreal progress() const { return mProgress; }
    LoaderWidget* loader() const { return mLoader; }
    Button* abortButton() const { return mAbort; }

public slots:
    void onStartSync();
    void onFinishSync();
    // Asks the bound thread, when it still exists, to stop.
    void abort();
    // The pointer entered (true) or left the hosting tile.
    void onOverChanged(bool b);
    void onColorBackgroundChanged(QColor const& col);
    void onStateNexaDBChanged();
    void onProgressUpdatePack(qreal progress);
    void onServerCodeSended(ServerErrorCode::ErrorCode code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ServerErrorCode::ErrorCode mServerCode = ServerErrorCode::NO_ERROR;
    bool mRunning = false;
    QColor mColorBackground;
    LoaderWidget* mLoader;
    Button* mAbort;
    QPointer<BaseThreadSynchroGlobal> mThread;
    qreal mProgress = 0;
};
