/*
 * Follows a synchronisation through signals and shows its loader, progress bar and abort button
 * while it runs. The slots store the running flag and the last server code, then call
 * updateVisibilityCustomWidget(), which decides from the stored state as a whole, so the order in
 * which the signals come doesn't matter. Progress is kept apart: it schedules a repaint and has no
 * say in visibility. The signals are connected in connectThreadSync(), so the widget hears none of
 * them before that call.
 */
#include "CustomWidgetSynchronizer.h"

#include "BaseThreadSynchroGlobal.h"
#include "Button.h"
#include "ButtonStyle.h"
#include "DrawUtils.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LoaderWidget.h"
#include "Project.h"

#include <QPainter>

CustomWidgetSynchronizer::CustomWidgetSynchronizer(QWidget* parent)
    : QWidget(parent)
{
    mLoader = new LoaderWidget(0, 55, QColor(Qt::white), this);
    mAbort = new Button(tr("Abort"), this);
    mAbort->setObjectName(QStringLiteral("buttonAbortSync"));
    mAbort->setFixedHeight(18);
    mAbort->hide();
    connect(mAbort, &QAbstractButton::clicked, this, &CustomWidgetSynchronizer::abort);
    hide();
}

void CustomWidgetSynchronizer::connectThreadSync(BaseThreadSynchroGlobal* thread)
{
    // Cuts every connection from the former thread to this widget, so binding again, even to the
    // same thread, doesn't run a slot twice for one signal.
    if (mThread)
        disconnect(mThread, nullptr, this, nullptr);
    mThread = thread;
    if (thread) {
        connect(thread, &BaseThreadSynchroGlobal::syncStarted, this, &CustomWidgetSynchronizer::onStartSync);
        connect(thread, &BaseThreadSynchroGlobal::syncFinished, this, &CustomWidgetSynchronizer::onFinishSync);
    }
    // Without a project its state is not followed until a later call finds one. These senders are
    // not disconnected above, so UniqueConnection is what keeps repeated calls from adding
    // duplicates.
    if (Project* project = Project::instance())
        connect(project, &Project::stateNexaDBChanged, this, &CustomWidgetSynchronizer::onStateNexaDBChanged,
                Qt::UniqueConnection);
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    connect(dispatcher, &GlobalNexaDBEventDispatcher::serverCodeSended, this,
            &CustomWidgetSynchronizer::onServerCodeSended, Qt::UniqueConnection);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::progressUpdatePack, this,
            &CustomWidgetSynchronizer::onProgressUpdatePack, Qt::UniqueConnection);
}

void CustomWidgetSynchronizer::abort()
{
    // This only raises a flag that the thread has to check itself, so the widget stays visible
    // until syncFinished arrives.
    if (mThread)
        mThread->requestInterruption();
}

void CustomWidgetSynchronizer::onOverChanged(bool b)
{
    mAbort->setVisible(b);
}

void CustomWidgetSynchronizer::onColorBackgroundChanged(QColor const& col)
{
    // Kept because updateVisibilityCustomWidget() applies it again on each call.
    mColorBackground = col;
    DrawUtils::setWidgetColorBackground(this, col);
    ButtonStyle style;
    style.mFontPixelSize = 12;
    style.mColorText = Qt::white;
    style.mColorBackground = col;
    // darker() divides the brightness by the factor over 100: a value of 180 becomes 120 under the
    // pointer and 100 when pressed.
    style.mColorBackgroundHover = col.darker(150);
    style.mColorBackgroundPressed = col.darker(180);
    style.mPaddingHorizontal = 5;
    style.mPaddingVertical = 2;
    mAbort->applyStyle(style);
}

void CustomWidgetSynchronizer::onStateNexaDBChanged()
{
    updateVisibilityCustomWidget();
}

void CustomWidgetSynchronizer::onProgressUpdatePack(qreal progress)
{
    mProgress = progress;
    update();
}

void CustomWidgetSynchronizer::onServerCodeSended(ServerErrorCode::ErrorCode code)
{
    // Kept from one run to the next: onStartSync() doesn't reset it.
    mServerCode = code;
    updateVisibilityCustomWidget();
}

void CustomWidgetSynchronizer::onStartSync()
{
    // Reset before the widget is shown, so that the bar of the previous run isn't painted:
    // paintEvent() draws no bar at 0.
    mProgress = 0;
    mRunning = true;
    updateVisibilityCustomWidget();
}

void CustomWidgetSynchronizer::onFinishSync()
{
    mRunning = false;
    updateVisibilityCustomWidget();
}

void CustomWidgetSynchronizer::updateVisibilityCustomWidget()
{
    const bool codeAllows = mServerCode == ServerErrorCode::NO_ERROR || mServerCode == ServerErrorCode::ERROR_SERVER_OUTDATED;
    const bool visible = codeAllows && mRunning && Project::instance() && Project::instance()->isConnectedToCloud();
    // The colour is invalid until onColorBackgroundChanged() is first given one; until then the
    // background is left alone.
    if (mColorBackground.isValid())
        DrawUtils::setWidgetColorBackground(this, mColorBackground);
    setVisible(visible);
}

void CustomWidgetSynchronizer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (mProgress <= 0)
        return;
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(Qt::white);
    // Outline over x 0 to w - 2 and y h - 6 to h - 2, both ends included.
    painter.drawRect(0, h - 6, w - 2, 4);
    // Last filled column. With w = 101, a progress of 0.5 gives int(50) - 1 = 49, and 1 or more
    // gives 99, the outline's right edge (w - 2). A progress of 0.005 gives int(0.5) - 1 = -1, so
    // nothing is filled.
    const int right = int((w - 1) * qMin<qreal>(mProgress, 1)) - 1;
    if (right >= 0)
        painter.fillRect(QRect(QPoint(0, h - 6), QPoint(right, h - 2)), Qt::white);
}

void CustomWidgetSynchronizer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QRect loader(QPoint(0, 0), mLoader->size());
    loader.moveCenter(rect().center());
    mLoader->setGeometry(loader);
    mAbort->resize(mAbort->sizeHint());
    // Placed from the loader's new position, so the loader must be moved first.
    mAbort->move((width() - mAbort->width()) / 2, mLoader->y() - 6);
}
