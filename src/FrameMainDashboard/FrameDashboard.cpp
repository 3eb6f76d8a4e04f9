/*
 * Hosts the dashboard widget in the centre of a frame, over a faded background picture. It passes
 * the frame's raise, the opening of a project and refresh requests on to that widget, and tells
 * the rest of the program through GuiSignalHandler whether the dashboard is in front. Its first
 * painting also starts the preparation of the first list.
 */
#include "FrameDashboard.h"

#include "DBView.h"
#include "DBViewProducts.h"
#include "DashboardWidget.h"
#include "DrawUtils.h"
#include "GuiSignalHandler.h"
#include "LocalSqlDatabase.h"
#include "MainWindowTitleManager.h"
#include "MessageBoxDravo.h"
#include "PauseWidget.h"
#include "Project.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A null picture is returned as it is, since a painter cannot work on an empty pixmap.
QPixmap faded(const QPixmap& source, qreal opacity)
{
    if (source.isNull())
        return source;
    QPixmap result(source.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, source);
    return result;
}

} // namespace

FrameDashboard::FrameDashboard(QWidget* parent)
    : FrameDialogBaseCommon(parent, QString())
{
    // Faded once here, so that each repaint only has to scale the picture.
    mBackground = faded(QPixmap(QStringLiteral(":/dashboard/background.jpg")), 0.1);
    DrawUtils::setWidgetColorBackground(this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    mDashboardWidget = new DashboardWidget(this);
    row->addWidget(mDashboardWidget);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();

    if (Project::instance())
        connect(Project::instance(), &Project::projectOpened, this,
                &FrameDashboard::updateNexaDBInfoDisplay);
}

void FrameDashboard::updateNexaDBInfoDisplay()
{
    Project* project = Project::instance();
    if (project && project->activeLocalDB())
        MainWindowTitleManager::instance()->setSubTitle(project->currentProjectName());
    if (mDashboardWidget)
        mDashboardWidget->updateNexaDBInfoDisplay();
}

// Does nothing without an open database. The pause switch is refreshed separately, as
// updateNexaDBInfoDisplay() only sets its visibility.
void FrameDashboard::showOpenProject()
{
    Project* project = Project::instance();
    if (!project || !project->activeLocalDB())
        return;
    updateNexaDBInfoDisplay();
    if (mDashboardWidget && mDashboardWidget->pauseWidget())
        mDashboardWidget->pauseWidget()->refresh();
}

void FrameDashboard::onFrameRaise()
{
    FrameDialogBaseCommon::onFrameRaise();
    GuiSignalHandler::instance()->emitDashboardAvalaibilityChange(true);
    if (mDashboardWidget)
        mDashboardWidget->onFrameRaise();
}

void FrameDashboard::onFrameHiddenByAnotherFrame()
{
    GuiSignalHandler::instance()->emitDashboardAvalaibilityChange(false);
}

QString FrameDashboard::messageDeveloppementInProgress()
{
    return tr("message Developpement In Progress");
}

void FrameDashboard::popupDeveloppementInProgress(QWidget* parent)
{
    MessageBoxDravo::information(parent, QString(), tr("message Developpement In Progress"),
                                 QMessageBox::Ok, QMessageBox::NoButton);
}

QString FrameDashboard::messageNotAvailableYet()
{
    return tr("This part of the application is not available yet.");
}

QWidget* FrameDashboard::createNotAvailableNotice(QWidget* parent)
{
    auto* label = new QLabel(messageNotAvailableYet(), parent);
    label->setObjectName(QStringLiteral("notAvailableNotice"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    DrawUtils::setWidgetTextPixelSize(label, 18);
    return label;
}

// Gives the largest centred part of the picture with the frame's proportions, so it fills the
// frame undistorted. A 1000x500 frame and an 800x600 picture give 800x400 starting at (0, 100):
// 100 rows are cut above and below.
QRect FrameDashboard::backgroundSourceRect(const QSize& frameSize, const QSize& pictureSize)
{
    const QSize size = frameSize.scaled(pictureSize, Qt::KeepAspectRatio);
    QRect source(QPoint(0, 0), size);
    source.moveCenter(QRect(QPoint(0, 0), pictureSize).center());
    return source;
}

void FrameDashboard::paintEvent(QPaintEvent* event)
{
    FrameDialogBaseCommon::paintEvent(event);
    // The flag limits this to the first painting. The zero timer lets the painting finish before
    // the loading starts, and is dropped if the frame is destroyed first.
    if (!mPainted) {
        // Once the dashboard is on screen, what the first list loads is made ready.
        mPainted = true;
        QTimer::singleShot(0, this, [this]() {
            DBView::prepareFirstList(window());
            DBViewProducts::preparePictures();
        });
    }
    // An empty frame has no proportions to scale by, so nothing is drawn.
    if (mBackground.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    const QRect target(0, 0, width(), height());
    painter.drawPixmap(target, mBackground, backgroundSourceRect(size(), mBackground.size()));
}
