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
};
