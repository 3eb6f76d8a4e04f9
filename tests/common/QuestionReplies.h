#pragma once
// The ways a merchant answers a question box: one of its buttons clicked, Escape typed into it
// (the focused window), or its window closed as the window manager's close button does.
#include "ConditionWait.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "ModalWidgets.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

enum class QuestionReply { Yes, No, Cancel, Escape, CloseWindow };
Q_DECLARE_METATYPE(QuestionReply)

// What the question box showed.
struct AskedQuestion
{
    int count = 0;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Clicks the box's `button`; a box without it fails the test and is closed all the same, so that
// the run goes on.
inline void clickQuestionButton(QMessageBox* box, QMessageBox::StandardButton button)
{
    if (!merchantClick(box->button(button)))
        box->done(-1);
}

inline void replyToQuestion(QMessageBox* box, QuestionReply reply)
{
    switch (reply) {
    case QuestionReply::Yes:
        clickQuestionButton(box, QMessageBox::Yes);
        return;
    case QuestionReply::No:
        clickQuestionButton(box, QMessageBox::No);
        return;
    case QuestionReply::Cancel:
        clickQuestionButton(box, QMessageBox::Cancel);
        return;
    case QuestionReply::Escape:
        QVERIFY2(QTest::qWaitFor([box] { return QGuiApplication::focusWindow() == box->windowHandle(); }, CONDITION_WAIT_MS),
                 "the question box does not take the focus");
        merchantKey(Qt::Key_Escape);
        return;
    case QuestionReply::CloseWindow: {
        // What the window system sends when the title bar's close button is pressed.
        QCloseEvent event;
        QCoreApplication::sendEvent(box->windowHandle(), &event);
        return;
    }
    }
}

// Answers the next question box to open while `context` lives (polled from the event loop, while
// the watch may look: ModalWatchWindow) with `reply`, noting in `asked` what it showed.
inline void replyToNextQuestion(QObject* context, QuestionReply reply, AskedQuestion* asked)
{
    auto* timer = new QTimer(context);
    auto watch = std::make_shared<ModalWatchWindow>();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, watch, reply, asked] {
        auto* box = watch->inItsCase() ? shownModal<QMessageBox>() : nullptr;
        if (!box && watch->open())
            return;
        timer->stop();
        timer->deleteLater();
        if (!box)
            return;
        ++asked->count;
        asked->text = box->text();
        asked->buttons = box->standardButtons();
        asked->defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        replyToQuestion(box, reply);
    });
    timer->start();
}

// The rows of a test that leaves a frame with changes (by Escape or by Back), stays on the
// question one way (Escape typed into it, its window closed, Cancel), then leaves again and
// answers `last`.
inline void addStayThenLeaveRows()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QuestionReply>("stay");
    QTest::addColumn<QuestionReply>("last");
    QTest::newRow("escape, escape, then yes") << true << QuestionReply::Escape << QuestionReply::Yes;
    QTest::newRow("escape, box closed, then no") << true << QuestionReply::CloseWindow << QuestionReply::No;
    QTest::newRow("back, cancel, then yes") << false << QuestionReply::Cancel << QuestionReply::Yes;
}

// The question asked on leaving with unsaved changes: `text`, with Yes (the default), No and
// Cancel.
inline bool isSaveBeforeLeavingQuestion(const AskedQuestion& asked, const QString& text)
{
    return asked.text == text && asked.buttons == (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
        && asked.defaultButton == QMessageBox::Yes;
}

// Clicks `button` and tells whether a question box came up; one that does is answered No.
inline bool clickAsksAQuestion(QWidget* button)
{
    struct Watch : QObject
    {
        bool seen = false;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            auto* box = qobject_cast<QMessageBox*>(object);
            if (box && event->type() == QEvent::Show) {
                seen = true;
                QTimer::singleShot(0, box, [box] { box->reject(); });
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    merchantClick(button);
    qApp->removeEventFilter(&watch);
    return watch.seen;
}
