#pragma once
// The window in which the user picks the shop project to work on, shown before the main
// window: recent projects, a project folder chosen on disk, or a new project (empty or from a
// demo). It closes accepted only once the project is open; leaving it otherwise quits.

#include "WindowSwitcherDialog.h"

#include <QPixmap>

class Ui_ProjectManagerDialog;

class ProjectManagerDialog : public WindowSwitcherDialog
{
    Q_OBJECT
public:
    explicit ProjectManagerDialog(QWidget* parent = nullptr);
    ~ProjectManagerDialog() override;

    // Starts decoding the dialog's pictures on a thread, for the next dialog made (once, until one
    // takes them): main() while the rest of the start goes on. For the primary screen's pixel
    // ratio, or the given one; a dialog on a screen of another ratio decodes its own. The program's
    // window icon is read with them: a dialog made while the application has no window icon gives
    // it that one, before its own window is made.
    static void preparePictures();
    static void preparePictures(qreal pixelRatio);

    // The folder of the selected recent project; empty when none is selected.
    QString currentSelectedProject() const;
    // Splits a project folder path into its last component (name) and the folder holding it
    // (parentFolder, ending with "/"). False when the path holds no "/".
    static bool extractProjectNameFromFolder(const QString& path, QString& name, QString& parentFolder);
    void paintPanel(QPainter* painter, const QRect& rect);
    // The band at the bottom of the panel that holds the copyright and the version.
    static QRect footerRect(const QRect& panel);
    // The slogan text below rect's top: centred light 16-pixel lines (the text's line breaks kept,
    // long lines wrapped) in the painter's font family and pen.
    static void drawSlogan(QPainter* painter, const QString& text, const QRect& rect);
    static const int FOOTER_HEIGHT = 26;
    static const int FOOTER_PIXEL_SIZE = 13;
    // The height of the panel, which its picture fills.
    static const int PANEL_HEIGHT = 500;

public slots:
    void openProject();
    void createNewProject();
    void createProjectBackup();
    void refreshPanelListingProjects();
    // Opens the project of dir (creates it with newProject); the dialog closes on success.
    // A failure is told to the user and leaves the dialog as it was.
    bool openProjectDir(const QString& dir, bool newProject);
    // Opens the selected recent project.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Ui_ProjectManagerDialog* ui;
    QPixmap mPanelBackground;
    QPixmap mBanner;
    int mBannerWidth;
};
