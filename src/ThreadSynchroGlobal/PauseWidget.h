#pragma once
// The shop's pause switch on the dashboard. The exchange with the server comes with the
// synchronisation; for now the switch only holds the wanted state.
#include <QWidget>

class QCheckBox;

class PauseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PauseWidget(QWidget* parent = nullptr);

    bool isPaused() const;
    void setPaused(bool paused);

signals:
    void pauseRequested(bool paused);

private:
    QCheckBox* mSwitch;
};
