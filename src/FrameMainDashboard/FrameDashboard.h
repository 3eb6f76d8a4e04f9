#pragma once
// The bottom frame of the main window's frame stack: the dashboard centred over a faint
// background picture. It keeps the window's subtitle on the open project's name and tells
// GuiSignalHandler whether the dashboard is the frame on top.
#include "FrameDialogBaseCommon.h"

#include <QPixmap>
#include <QPointer>

#include "DashboardWidget.h"

class FrameDashboard : public FrameDialogBaseCommon
{
    Q_OBJECT
public:
    explicit FrameDashboard(QWidget* parent = nullptr);

    DashboardWidget* dashboardWidget() const { return mDashboardWidget; }

    static QString messageDeveloppementInProgress();
    static void popupDeveloppementInProgress(QWidget* parent);
    // The notice of a frame whose editor does not exist yet, made as a child of parent.
    static QWidget* createNotAvailableNotice(QWidget* parent);
    static QString messageNotAvailableYet();
    // The part of a picture of pictureSize drawn over a frame of frameSize: the frame's
    // shape, as large as fits, centred in the picture.
    static QRect backgroundSourceRect(const QSize& frameSize, const QSize& pictureSize);

    // Built while a project is already open: shows it as the opening would have (names, pause
    // switch). Does nothing when no project is open.
    void showOpenProject();

    void onFrameRaise() override;
    void onFrameHiddenByAnotherFrame() override;

public slots:
    void updateNexaDBInfoDisplay();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<DashboardWidget> mDashboardWidget;
    QPixmap mBackground;
    bool mPainted = false;
};
