#include "LongWorkProgress.h"

#include "LongWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace {

// How often the box takes the work's progress.
const int POLL_MS = 50;

// A box the merchant can't close: it goes when the work is done.
class LongWorkBox : public QDialog
{
public:
    LongWorkBox(const QString& title, const QString& text, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("longWorkBox"));
        setWindowTitle(title);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("longWorkText"));
        label->setWordWrap(true);
        layout->addWidget(label);
        mBar = new QProgressBar(this);
        mBar->setObjectName(QStringLiteral("longWorkBar"));
        mBar->setRange(0, 0);
        layout->addWidget(mBar);
        setMinimumWidth(460);
    }

    // Counts beyond an int's range are shown in thousands.
    void showProgress(long long done, long long total)
    {
        if (total <= 0)
            return;
        const long long scale = total > 1000000000 ? 1000 : 1;
        mBar->setRange(0, int(total / scale));
        mBar->setValue(int(qMin(done, total) / scale));
    }

    // Neither Escape, nor the window's close, nor a quit asked meanwhile (SIGTERM) takes it away.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    QProgressBar* mBar = nullptr;
};

bool runShown(const QString& title, const QString& text, const LongWork::Work& work)
{
    std::atomic<long long> done{0};
    std::atomic<long long> total{0};
    bool result = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = work([&done, &total](long long workDone, long long workTotal) {
            total = workTotal;
            done = workDone;
        });
    }));
    LongWorkBox box(title, text, QApplication::activeWindow());
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    QTimer poll;
    poll.setInterval(POLL_MS);
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        box.showProgress(done, total);
        if (!box.isVisible() && elapsed.elapsed() >= LongWorkProgress::SHOW_AFTER_MS) {
            box.show();
            loop.exit(1);
        }
    });
    elapsed.start();
    worker->start();
    poll.start();
    // The merchant's input waits until the box shows; then, the box being modal, it reaches the box
    // only. What the windows paint never waits.
    if (!worker->isFinished() && loop.exec(QEventLoop::ExcludeUserInputEvents) == 1 && !worker->isFinished())
        loop.exec();
    // The loop also ends when the application is asked to quit: the work is waited for all the same.
    worker->wait();
    return result;
}

} // namespace

void LongWorkProgress::install()
{
    LongWork::setRunner([](const QString& title, const QString& text, const LongWork::Work& work) {
        if (!qApp || QThread::currentThread() != qApp->thread())
            return work([](long long, long long) {});
        return runShown(title, text, work);
    });
}
