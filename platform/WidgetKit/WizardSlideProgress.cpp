/*
 * Shows a thread's progress in two bars and a text, which also store the values that the getters
 * return. Numbers pass through toBar() into whole bar steps, while texts go to the label below.
 * connectProgressThread() ties the slots to one thread at a time.
 */
#include "WizardSlideProgress.h"

#include "DrawUtils.h"
#include "Thread.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const int BAR_STEPS = 1000;

int toBar(qreal value)
{
    // Limits the value to 0..1 and rounds to the nearest step: 0.3337 gives 334, and 1.2 gives
    // 1000. Read back, the first is 0.334.
    return int(qBound<qreal>(0, value, 1) * BAR_STEPS + 0.5);
}

// Connects `signal` of sender to `method` of receiver when sender's class declares it.
void connectIfDeclared(QObject* sender, const char* signal, QObject* receiver, const char* method)
{
    // SIGNAL() puts a code character before the signature; indexOfSignal() expects the bare,
    // normalized form, so that character is skipped. Connecting to an undeclared signal would fail
    // with a runtime warning.
    const QByteArray normalized = QMetaObject::normalizedSignature(signal + 1);
    if (sender->metaObject()->indexOfSignal(normalized.constData()) >= 0)
        QObject::connect(sender, signal, receiver, method);
}
} // namespace

WizardSlideProgress::WizardSlideProgress(QWidget* parent, const QString& title)
    : WizardSlide(parent)
{
    auto* layout = new QVBoxLayout(this);
    mTitle = new QLabel(title, this);
    mTitle->setWordWrap(true);
    DrawUtils::setWidgetTextPixelSize(mTitle, textPixelSize() + 2);
    mProgress = new QProgressBar(this);
    mProgress->setRange(0, BAR_STEPS);
    mProgress->setTextVisible(false);
    mSubProgress = new QProgressBar(this);
    mSubProgress->setRange(0, BAR_STEPS);
    mSubProgress->setTextVisible(false);
    mSubText = new QLabel(this);
    // Progress names what is worked on (a host's shop, a product) as it reads: plain text.
    mSubText->setTextFormat(Qt::PlainText);
    mSubText->setWordWrap(true);
    layout->addStretch(1);
    layout->addWidget(mTitle);
    layout->addWidget(mProgress);
    layout->addWidget(mSubProgress);
    layout->addWidget(mSubText);
    layout->addStretch(2);
}

qreal WizardSlideProgress::progress() const
{
    return qreal(mProgress->value()) / BAR_STEPS;
}

qreal WizardSlideProgress::subProgress() const
{
    return qreal(mSubProgress->value()) / BAR_STEPS;
}

QString WizardSlideProgress::subProgressText() const
{
    return mSubText->text();
}

void WizardSlideProgress::setProgress(qreal value)
{
    mProgress->setValue(toBar(value));
}

void WizardSlideProgress::setSubProgress(qreal value)
{
    mSubProgress->setValue(toBar(value));
}

void WizardSlideProgress::setSubProgress(const QString& text)
{
    mSubText->setText(text);
}

void WizardSlideProgress::onThreadProgress(const QString& text, const QString& detail)
{
    setSubProgress(detail.isEmpty() ? text : text + QLatin1Char('\n') + detail);
}

void WizardSlideProgress::connectProgressThread(Thread* thread)
{
    // Also keeps a second call with the same thread from delivering each signal twice. A deleted
    // thread reads as null here, its connections having gone with it.
    if (mThread)
        disconnect(mThread, nullptr, this, nullptr);
    mThread = thread;
    if (!thread)
        return;
    connect(thread, &Thread::threadProgress, this, &WizardSlideProgress::onThreadProgress);
    // String-based connections let the signals be looked up at run time; the argument type in
    // SLOT() picks between the two setSubProgress() overloads. The text of progress(QString) goes
    // to the label below the bars, not to the title.
    connectIfDeclared(thread, SIGNAL(progress(qreal)), this, SLOT(setProgress(qreal)));
    connectIfDeclared(thread, SIGNAL(progress(QString)), this, SLOT(setSubProgress(QString)));
    connectIfDeclared(thread, SIGNAL(subProgress(qreal)), this, SLOT(setSubProgress(qreal)));
    connectIfDeclared(thread, SIGNAL(subProgress(QString)), this, SLOT(setSubProgress(QString)));
}
