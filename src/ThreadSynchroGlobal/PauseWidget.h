#pragma once
// The shop's pause switch on the dashboard: a label with the state the server reported and a
// switch (on: the shop is active). Each read or change of the state runs on a PauseModeThread;
// the display always follows the server's answer, never the user's request. When the state
// can't be read (server unreachable, refused), the widget shows the unknown state.
#include <QWidget>

class QLabel;
class SwitchButton2;

class PauseWidget : public QWidget
{
    Q_OBJECT
public:
    enum State {
        STATE_UNKNOWN = 1, // not known yet, or the server could not tell
        STATE_PAUSED = 2,
        STATE_ACTIVE = 3
    };

    explicit PauseWidget(QWidget* parent = nullptr);

    State state() const { return mState; }
    QLabel* label() const { return mLabel; }
    SwitchButton2* switchButton() const { return mSwitch; }

public slots:
    // A project was opened (or its server changed): reads the server's state when connected.
    void refresh();
    // The user flipped the switch to `checked` (on: active).
    void stateChangeRequested(bool checked);
    // The server's state came back.
    void onStateChange(bool paused);
    // The server's state could not be read.
    void onStateUnknown();

private:
    void startThread(bool change, bool paused);
    void showState();

    QLabel* mLabel;
    SwitchButton2* mSwitch;
    State mState = STATE_UNKNOWN;
    // The text shown for STATE_UNKNOWN: empty while an answer is awaited.
    bool mFailed = false;
};
