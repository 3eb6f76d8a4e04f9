/*
 * Keeps a label and a switch in step with the pause state held by the server. refresh() and
 * stateChangeRequested() both go through startThread(), which makes one PauseModeThread per
 * exchange. The answer comes back to onStateChange() or onStateUnknown(), which set mState and
 * mFailed and let showState() choose the text. The switch stays disabled until a refresh() finds a
 * connected project.
 */
#include "PauseWidget.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "PauseModeThread.h"
#include "Project.h"
#include "SwitchButton2.h"

#include <QHBoxLayout>
#include <QLabel>

PauseWidget::PauseWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mLabel = new QLabel(this);
    mLabel->setMinimumWidth(150);
    mLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = mLabel->font();
    font.setBold(true);
    mLabel->setFont(font);
    layout->addWidget(mLabel);
    layout->addSpacing(5);
    mSwitch = new SwitchButton2(this);
    mSwitch->setCheckable(true);
    mSwitch->setChecked(false);
    mSwitch->setEnabled(false);
    layout->addWidget(mSwitch);

    connect(mSwitch, &QAbstractButton::toggled, this, &PauseWidget::stateChangeRequested);
    if (Project* project = Project::instance()) {
        connect(project, &Project::projectOpened, this, &PauseWidget::refresh);
        // An installation or a detachment changes whether the switch can be used.
        connect(project, &Project::stateNexaDBChanged, this, &PauseWidget::refresh);
    }
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::projectOpened, this,
            &PauseWidget::refresh);
}

void PauseWidget::refresh()
{
    Project* project = Project::instance();
    if (!project || !project->isConnectedToCloud()) {
        mSwitch->setEnabled(false);
        return;
    }
    // The state of a project opened earlier must not stay on display while the new one is asked
    // for. The answer is emitted from the worker's run() and so arrives queued, after showState()
    // has emptied the label.
    mState = STATE_UNKNOWN;
    mFailed = false;
    mSwitch->setEnabled(true);
    startThread(false, false);
    showState();
}

void PauseWidget::stateChangeRequested(bool checked)
{
    // Switching off pauses the shop, switching on makes it active again.
    startThread(true, !checked);
}

void PauseWidget::startThread(bool change, bool paused)
{
    Project* project = Project::instance();
    if (!project)
        return;
    // No pointer is kept, as the thread deletes itself when it ends. Both signals are connected
    // before the start so that no answer is missed.
    auto* thread = new PauseModeThread(project->webServiceSettings());
    connect(thread, &PauseModeThread::pauseModeState, this, &PauseWidget::onStateChange);
    connect(thread, &PauseModeThread::pauseModeUnknown, this, &PauseWidget::onStateUnknown);
    if (change)
        thread->setState(paused);
    else
        thread->requestState();
}

void PauseWidget::onStateChange(bool paused)
{
    // The switch is the inverse of the state: paused true leaves it unchecked. A plain
    // setChecked() that altered it would emit toggled() and send the server a new change request.
    mSwitch->setCheckedSilently(!paused);
    mState = paused ? STATE_PAUSED : STATE_ACTIVE;
    mFailed = false;
    showState();
}

void PauseWidget::onStateUnknown()
{
    // Neither the user's request nor a former answer: the switch is off until the server
    // answers again (switching it on asks for the shop to be active).
    mSwitch->setCheckedSilently(false);
    mState = STATE_UNKNOWN;
    mFailed = true;
    showState();
}

void PauseWidget::showState()
{
    switch (mState) {
    case STATE_PAUSED:
        mLabel->setText(tr("Shop is paused"));
        break;
    case STATE_ACTIVE:
        mLabel->setText(tr("Shop is active"));
        break;
    default:
        mLabel->setText(mFailed ? tr("Shop state unknown") : QString());
        break;
    }
}
