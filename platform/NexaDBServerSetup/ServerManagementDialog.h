#pragma once
// The open project's shop server: its address and connection, whether the shop is paused or
// locked by an update (ApiUpdater), and the merchant's pause and resume. Each request runs on a
// worker thread behind a progress dialog; its failure is shown, never taken for a state.
#include "DialogBase.h"

class Project;
class QLabel;
class QPushButton;

class ServerManagementDialog : public DialogBase
{
    Q_OBJECT
public:
    explicit ServerManagementDialog(QWidget* parent, Project* project = nullptr);

    QString stateText() const;

public slots:
    void refreshState();
    void pauseShop();
    void resumeShop();

private:
    // Runs the updater's `action` ("state", "pause", "unpause"); shows the state it answered.
    void run(const QString& action);

    Project* mProject;
    QLabel* mState;
    QPushButton* mPause;
    QPushButton* mResume;
};
