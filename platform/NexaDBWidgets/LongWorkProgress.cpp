#include "LongWorkProgress.h"

#include "LongWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace {

// How often the box takes the work's progress.
const int POLL_MS = 50;

// The box: a frame over the middle of the window the work was asked from, painted with it; a
// window of its own only when there is none. (A window newly shown over another while a project
// opens from the project manager stays unpainted at an X server without a window manager.)
class LongWorkBox : public QFrame
{
public:
    LongWorkBox(const QString& title, const QString& text, QWidget* over)
        : QFrame(over ? over->window() : nullptr, over ? Qt::Widget : Qt::Window)
    {
        setObjectName(QStringLiteral("longWorkBox"));
        setWindowTitle(title);
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Raised);
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), this);
        layout->addWidget(heading);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("longWorkText"));
        label->setWordWrap(true);
        layout->addWidget(label);
        mBar = new QProgressBar(this);
        mBar->setObjectName(QStringLiteral("longWorkBar"));
        mBar->setRange(0, 0);
        layout->addWidget(mBar);
        setFixedWidth(over ? qMin(460, over->window()->width() - 20) : 460);
        adjustSize();
        if (over)
            move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
        else
            setWindowModality(Qt::ApplicationModal);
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

protected:
    // A window of its own is not closed by the merchant nor by a quit asked meanwhile (SIGTERM).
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
    QWidget* from = QApplication::activeWindow() ? QApplication::activeWindow() : QApplication::activeModalWidget();
    // On the heap: the window it lies over owns it.
    const QPointer<LongWorkBox> box = new LongWorkBox(title, text, from);
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    QTimer poll;
    poll.setInterval(POLL_MS);
    QObject::connect(&poll, &QTimer::timeout, box, [&] {
        box->showProgress(done, total);
        if (!box->isVisible() && elapsed.elapsed() >= LongWorkProgress::SHOW_AFTER_MS) {
            box->show();
            box->raise();
        }
    });
    elapsed.start();
    worker->start();
    poll.start();
    // The merchant's input waits until the work is done; what the windows paint does not.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application is asked to quit: the work is waited for all the same.
    worker->wait();
    delete box.data();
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
