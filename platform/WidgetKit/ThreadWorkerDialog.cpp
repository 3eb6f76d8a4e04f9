#include "ThreadWorkerDialog.h"

#include "LogUtils.h"
#include "UnattendedClose.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QCoreApplication>

ThreadWorker::ThreadWorker(QMap<QString, QVariant>& args, Function function, QObject* parent)
    : Thread(parent)
    , mArgs(args)
    , mFunction(std::move(function))
{
}

void ThreadWorker::run()
{
    if (mFunction)
        mFunction(mArgs, this);
}

ThreadWorkerDialog::ThreadWorkerDialog(QWidget* parent, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    mLabelText = new QLabel(this);
    mLabelDetail = new QLabel(this);
    // Progress names the rows worked on, as they were typed: plain text.
    mLabelText->setTextFormat(Qt::PlainText);
    mLabelDetail->setTextFormat(Qt::PlainText);
    mLabelDetail->setWordWrap(true);
    mProgressBar = new QProgressBar(this);
    mProgressBar->setRange(0, 0); // busy: the function gives no total
    mProgressBar->setTextVisible(false);
    layout->addWidget(mLabelText);
    layout->addWidget(mLabelDetail);
    layout->addWidget(mProgressBar);
    setMinimumWidth(360);
}

ThreadWorkerDialog::~ThreadWorkerDialog() = default;

int ThreadWorkerDialog::exec(QMap<QString, QVariant>& args, const ThreadWorker::Function& function)
{
    if (mRunning || !function) {
        LOG_STREAM(4) << "ThreadWorkerDialog::exec refused: " << (mRunning ? "already running" : "no function");
        return QDialog::Rejected;
    }
    mProgressTexts.clear();
    mProgressDetails.clear();
    // Until the work tells its progress, the box says what it does in its own words too: not
    // every window manager shows the title.
    mLabelText->setText(windowTitle());
    mLabelDetail->clear();

    ThreadWorker worker(args, function);
    // Queued: progress and the end arrive in the order the worker sent them.
    connect(&worker, &Thread::threadProgress, this, &ThreadWorkerDialog::onThreadProgress, Qt::QueuedConnection);
    connect(&worker, &QThread::finished, this, &ThreadWorkerDialog::onWorkerFinished, Qt::QueuedConnection);
    mRunning = true;
    mWorker = &worker;
    worker.start();
    // Asked to close before the loop began: the work stops at its first safe point.
    if (UnattendedClose::isOn())
        reject();
    QDialog::exec();
    // The loop ends only on the worker's end; wait also covers an outside quit of the loop.
    worker.wait();
    mWorker = nullptr;
    mRunning = false;
    // Progress still queued when the loop ended is recorded all the same.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return QDialog::Accepted;
}

void ThreadWorkerDialog::onThreadProgress(const QString& text, const QString& detail)
{
    mProgressTexts << text;
    mProgressDetails << detail;
    mLabelText->setText(text);
    mLabelDetail->setText(detail);
}

void ThreadWorkerDialog::onWorkerFinished()
{
    mRunning = false;
    QDialog::done(QDialog::Accepted);
}

void ThreadWorkerDialog::reject()
{
    if (!mRunning) {
        QDialog::reject();
        return;
    }
    if (UnattendedClose::isOn() && mWorker && !mWorker->isInterruptionRequested()) {
        LOG_STREAM(1) << "\"" << windowTitle() << "\" stopped at its next safe point: the program closes";
        mWorker->requestInterruption();
    }
}

void ThreadWorkerDialog::closeEvent(QCloseEvent* event)
{
    if (mRunning)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
