/*
 * Shows a connected project's shop state in one label and lets the merchant refresh, pause or
 * resume it. The three slots only name an action; run() does the request in a worker and then
 * rewrites the label from what came back. The worker and the dialog share nothing but a result
 * map, so widgets are touched on the dialog's side alone. Opening the dialog asks the server
 * nothing: the state stays blank until a button is used.
 */
#include "ServerManagementDialog.h"

#include "ApiUpdater.h"
#include "Project.h"
#include "ThreadWorkerDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ServerManagementDialog::ServerManagementDialog(QWidget* parent, Project* project)
    : DialogBase(parent), mProject(project ? project : Project::instance())
{
    setWindowTitle(tr("Shop server"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Decided once, when the dialog is built, for both the address text and the buttons; run()
    // checks the connection again for itself.
    const bool connected = mProject && mProject->isConnectedToCloud();
    auto* address = new QLabel(connected ? tr("Shop: %1").arg(mProject->activeWebAppUrl())
                                         : tr("The project is not connected to a server."),
                               this);
    address->setTextFormat(Qt::PlainText);
    address->setWordWrap(true);
    layout->addWidget(address);
    mState = new QLabel(this);
    mState->setObjectName(QStringLiteral("state"));
    // This label also shows error text that comes back with a request, so it is kept from being
    // read as rich text.
    mState->setTextFormat(Qt::PlainText);
    mState->setWordWrap(true);
    layout->addWidget(mState);
    auto* row = new QHBoxLayout;
    auto* refresh = new QPushButton(tr("Refresh"), this);
    mPause = new QPushButton(tr("Pause the shop"), this);
    mResume = new QPushButton(tr("Resume the shop"), this);
    refresh->setObjectName(QStringLiteral("refresh"));
    mPause->setObjectName(QStringLiteral("pause"));
    mResume->setObjectName(QStringLiteral("resume"));
    for (QPushButton* button : {refresh, mPause, mResume}) {
        // In a dialog, Qt makes push buttons auto-default, so Enter could press one; without this
        // a stray key could pause the shop.
        button->setAutoDefault(false);
        button->setEnabled(connected);
        row->addWidget(button);
    }
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    addDialogBox_Close(layout);
    connect(refresh, &QPushButton::clicked, this, &ServerManagementDialog::refreshState);
    connect(mPause, &QPushButton::clicked, this, &ServerManagementDialog::pauseShop);
    connect(mResume, &QPushButton::clicked, this, &ServerManagementDialog::resumeShop);
    setMinimumWidth(420);
}

QString ServerManagementDialog::stateText() const
{
    return mState->text();
}

void ServerManagementDialog::refreshState()
{
    run(QStringLiteral("state"));
}

void ServerManagementDialog::pauseShop()
{
    run(QStringLiteral("pause"));
}

void ServerManagementDialog::resumeShop()
{
    run(QStringLiteral("unpause"));
}

void ServerManagementDialog::run(const QString& action)
{
    if (!mProject || !mProject->isConnectedToCloud())
        return;
    // Taken before the worker starts and captured by value, so the work never reaches into the
    // project.
    const WebServiceSettings settings = mProject->webServiceSettings();
    QMap<QString, QVariant> args;
    ThreadWorkerDialog progress(this, tr("Shop server"));
    progress.exec(args, [settings, action](QMap<QString, QVariant>& out, ThreadWorker* worker) {
        ApiUpdater updater(settings);
        updater.setThreadForInterrupt(worker);
        // "state" matches neither branch below: done stays true and only the two queries run.
        bool done = true;
        if (action == QLatin1String("pause"))
            done = updater.pauseServer();
        else if (action == QLatin1String("unpause"))
            done = updater.unpauseServer();
        bool paused = false;
        bool locked = false;
        // The state is read back after a pause or resume, so the label tells what the server
        // reports, not what was asked. The && chain stops at the first failure, leaving the later
        // calls unmade.
        done = done && updater.chekingServerIsPaused(paused) && updater.chekingServerIsLocked(locked);
        out[QStringLiteral("done")] = done;
        out[QStringLiteral("paused")] = paused;
        out[QStringLiteral("locked")] = locked;
        out[QStringLiteral("error")] = updater.errorMessage();
    });
    // A missing "done" also reads as false, so a run that filled nothing in counts as a failure
    // and not as an open shop.
    if (!args.value(QStringLiteral("done")).toBool()) {
        mState->setText(tr("The server could not be asked: %1").arg(args.value(QStringLiteral("error")).toString()));
        return;
    }
    QString state = args.value(QStringLiteral("paused")).toBool() ? tr("The shop is paused: visitors see the maintenance page.")
                                                                  : tr("The shop is open.");
    if (args.value(QStringLiteral("locked")).toBool())
        state += QLatin1Char(' ') + tr("An update of the server is under way.");
    mState->setText(state);
}
