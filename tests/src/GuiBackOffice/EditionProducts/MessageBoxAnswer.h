#pragma once
// Answering the message boxes a widget under test opens (modal, so from a timer).
#include "MerchantClicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every message box with `button` (or closes it) and keeps their texts: a save that
// warns shows up in `texts` instead of blocking the run.
class MessageBoxAnswer : public QObject
{
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button)
        : mButton(button)
    {
        mTimer.setInterval(20);
        connect(&mTimer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++count;
            texts << box->text();
            if (QAbstractButton* pressed = box->button(mButton))
                merchantClick(pressed);
            else
                box->reject();
        });
        mTimer.start();
    }
    // The button of the next boxes.
    void setButton(QMessageBox::StandardButton button) { mButton = button; }

    int count = 0;
    QStringList texts;

private:
    QMessageBox::StandardButton mButton;
    QTimer mTimer;
};
