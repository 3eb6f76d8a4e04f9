#include "CustomWidgetSynchronizer.h"

#include "BaseThreadSynchroGlobal.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "Project.h"

#include <QLabel>
#include <QVBoxLayout>

CustomWidgetSynchronizer::CustomWidgetSynchronizer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mState = new QLabel(this);
    mState->setAlignment(Qt::AlignCenter);
    mState->setStyleSheet(QStringLiteral("color: white;"));
    layout->addStretch();
    layout->addWidget(mState);
    refresh();
}

void CustomWidgetSynchronizer::connectThreadSync(BaseThreadSynchroGlobal* thread)
{
    if (mThread)
        disconnect(mThread, nullptr, this, nullptr);
    mThread = thread;
    if (thread) {
        connect(thread, &BaseThreadSynchroGlobal::syncStarted, this,
                &CustomWidgetSynchronizer::onSyncStarted);
        connect(thread, &BaseThreadSynchroGlobal::syncFinished, this,
                &CustomWidgetSynchronizer::onSyncFinished);
    }
    if (Project::instance())
        connect(Project::instance(), &Project::stateNexaDBChanged, this,
                &CustomWidgetSynchronizer::onStateNexaDBChanged, Qt::UniqueConnection);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::serverCodeSended, this,
            &CustomWidgetSynchronizer::onServerCodeSended, Qt::UniqueConnection);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::progressUpdatePack,
            this, &CustomWidgetSynchronizer::onProgressUpdatePack, Qt::UniqueConnection);
    mRunning = thread && thread->isRunning();
    refresh();
}

QString CustomWidgetSynchronizer::stateText() const
{
    return mState->text();
}

void CustomWidgetSynchronizer::onSyncStarted()
{
    mRunning = true;
    refresh();
}

void CustomWidgetSynchronizer::onSyncFinished()
{
    mRunning = false;
    mProgress = -1;
    refresh();
}

void CustomWidgetSynchronizer::onStateNexaDBChanged()
{
    refresh();
}

void CustomWidgetSynchronizer::onServerCodeSended(ServerErrorCode::ErrorCode)
{
    refresh();
}

void CustomWidgetSynchronizer::onProgressUpdatePack(qreal progress)
{
    mProgress = progress;
    refresh();
}

void CustomWidgetSynchronizer::refresh()
{
    if (!mRunning) {
        mState->clear();
        return;
    }
    if (mProgress >= 0)
        mState->setText(tr("Updating server %1%").arg(qRound(mProgress * 100)));
    else
        mState->setText(tr("Synchronizing..."));
}
