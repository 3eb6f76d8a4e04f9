#pragma once
// The "check for updates at start-up" switch; save() stores it in the application settings.

#include <QWidget>

class QCheckBox;

class AppUpdateSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AppUpdateSettingsWidget(QWidget* parent = nullptr);

    bool checkUpdateAtStartup() const;
    void save();

private:
    QCheckBox* mCheckUpdate;
};
