#pragma once
// The one main window: the menu bar and the frame stack over its central area, the dashboard
// frame at the bottom. Its constructor runs the project manager before the window is shown.
#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void createMenuBar();
    QMenu* toolsMenu() const;

public slots:
    void onPreference();
    void importPrestashop();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Leaves the frames running over the dashboard, the top one first, as their Back does (a
    // frame with unsaved changes asks); false when one of them stays open.
    bool leaveRunningFrames();
};
