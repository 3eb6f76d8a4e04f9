#pragma once
// One read, or one change then read, of the shop server's paused state, on a thread of its own
// that deletes itself when it ends. Emits pauseModeState() with the state the server reports
// after the change (the change's own result is not needed: a refused change leaves the state
// as it was), or pauseModeUnknown() when the state can't be read.
#include "Thread.h"
#include "WebServiceSettings.h"

class ApiUpdater;

class PauseModeThread : public Thread
{
    Q_OBJECT
public:
    explicit PauseModeThread(const WebServiceSettings& settings);

    // Starts the thread to read the state only.
    void requestState();
    // Starts the thread to pause (true) or unpause (false) the shop, then read its state.
    void setState(bool paused);

    // The calls' transfer options (tests).
    ApiUpdater* updater() const { return mUpdater; }

signals:
    void pauseModeState(bool paused);
    void pauseModeUnknown();

protected:
    void run() override;

private:
    ApiUpdater* mUpdater;
    bool mChange = false;
    bool mPaused = false;
};
