#include "LongWorkProgress.h"

#include "LongWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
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
    LongWorkBox(QWidget* over)
        : QFrame(over ? over->window() : nullptr, over ? Qt::Widget : Qt::Window)
    {
        setObjectName(QStringLiteral("longWorkBox"));
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Raised);
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        mHeading = new QLabel(this);
        layout->addWidget(mHeading);
        mText = new QLabel(this);
        mText->setObjectName(QStringLiteral("longWorkText"));
        mText->setWordWrap(true);
        layout->addWidget(mText);
        mBar = new QProgressBar(this);
        mBar->setObjectName(QStringLiteral("longWorkBar"));
        mBar->setRange(0, 0);
        layout->addWidget(mBar);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        mStop = new QPushButton(LongWorkProgress::tr("Stop"), this);
        mStop->setObjectName(QStringLiteral("longWorkStop"));
        mStop->setAutoDefault(false);
        QObject::connect(mStop, &QPushButton::clicked, this, [this] { stop(); });
        buttons->addWidget(mStop);
        layout->addLayout(buttons);
        setFixedWidth(over ? qMin(460, over->window()->width() - 20) : 460);
        if (!over)
            setWindowModality(Qt::ApplicationModal);
    }

    void setTexts(const QString& title, const QString& text)
    {
        setWindowTitle(title);
        mHeading->setText(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()));
        mText->setText(LongWork::stopRequested() ? LongWorkProgress::tr("Stopping...") : text);
        mBar->setRange(0, 0);
        fitToText();
    }

    // Counts beyond an int's range are shown in thousands; no total: the bar is busy. The
    // percentage has a decimal: the bar repaints only when its text or a chunk of it changes,
    // which at a whole percent of a long work left it still for a second.
    void showProgress(long long done, long long total)
    {
        if (total <= 0) {
            mBar->setRange(0, 0);
            return;
        }
        const long long scale = total > 1000000000 ? 1000 : 1;
        mBar->setRange(0, int(total / scale));
        mBar->setValue(int(qMin(done, total) / scale));
        const double tenths = std::floor(1000.0 * double(qMin(done, total)) / double(total)) / 10.0;
        mBar->setFormat(locale().toString(tenths, 'f', 1) + locale().percent());
    }

    void stop()
    {
        LongWork::requestStop();
        mStop->setEnabled(false);
        mText->setText(LongWorkProgress::tr("Stopping..."));
        mBar->setRange(0, 0);
        fitToText();
    }

    void showOnTop()
    {
        show();
        raise();
        mFocusBefore = QApplication::focusWidget();
        mStop->setFocus(Qt::OtherFocusReason);
    }

    ~LongWorkBox() override
    {
        if (mFocusBefore)
            mFocusBefore->setFocus(Qt::OtherFocusReason);
    }

protected:
    // A window of its own is not closed by a quit asked meanwhile (SIGTERM): closing it stops.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (event->spontaneous())
            stop();
    }

private:
    // Every line of the text above the bar, at the box's width.
    void fitToText()
    {
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
        resize(width(), qMax(height, layout()->totalMinimumSize().height()));
        if (!isWindow())
            move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height) / 2);
    }

    QLabel* mHeading = nullptr;
    QLabel* mText = nullptr;
    QProgressBar* mBar = nullptr;
    QPushButton* mStop = nullptr;
    QPointer<QWidget> mFocusBefore;
};

// The box of the sequence being run, and since when it runs.
QPointer<LongWorkBox>& currentBox()
{
    static QPointer<LongWorkBox> box;
    return box;
}

QElapsedTimer& sequenceTime()
{
    static QElapsedTimer time;
    return time;
}

bool isInside(QObject* object, const QWidget* box)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (o == box)
            return true;
    }
    return false;
}

// While the work runs, the merchant's clicks and keys reach only its box; the close button of a
// window stops the work. The window system's events come to a window first, which passes them on
// to its widgets: they are taken or not there. A shortcut comes to its action.
class InputOutsideBox : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        LongWorkBox* box = currentBox();
        if (!watched->isWidgetType() && event->type() != QEvent::Shortcut)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return !box || !box->isVisible() || !isInside(watched, box);
        case QEvent::KeyPress:
            if (box && box->isVisible() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                box->stop();
                return true;
            }
            return !box || !box->isVisible() || !isInside(watched, box);
        case QEvent::KeyRelease:
            return !box || !box->isVisible() || !isInside(watched, box);
        case QEvent::Close:
            if (event->spontaneous() && static_cast<QWidget*>(watched)->isWindow()) {
                if (box)
                    box->stop();
                else
                    LongWork::requestStop();
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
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
    // On the heap: the window it lies over owns it. The first work of a sequence makes it.
    QPointer<LongWorkBox>& box = currentBox();
    if (!box) {
        QWidget* from = QApplication::activeWindow() ? QApplication::activeWindow() : QApplication::activeModalWidget();
        box = new LongWorkBox(from);
        sequenceTime().start();
    }
    box->setTexts(title, text);
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.setInterval(POLL_MS);
    QObject::connect(&poll, &QTimer::timeout, box, [&] {
        box->showProgress(done, total);
        if (!box->isVisible() && sequenceTime().elapsed() >= LongWorkProgress::SHOW_AFTER_MS)
            box->showOnTop();
    });
    InputOutsideBox filter;
    qApp->installEventFilter(&filter);
    worker->start();
    poll.start();
    // What the windows paint goes on, and the box takes the merchant's input.
    if (!worker->isFinished())
        loop.exec();
    // The loop also ends when the application is asked to quit: the work is waited for all the same.
    worker->wait();
    qApp->removeEventFilter(&filter);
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
    // The box goes when the last work of its sequence is done.
    LongWork::setSequenceEnd([] {
        if (QThread::currentThread() == qApp->thread())
            delete currentBox().data();
    });
}
