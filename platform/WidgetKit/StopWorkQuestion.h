#pragma once
// The question whether to stop work under way (Yes and No, No the default), asked while the
// work runs on another thread. The work may end while it is asked: workEnded(), called where
// the window learns of the end, closes the question as answered No, and the window then shows
// what holds (its finish or its failure). Yes given after the end stops nothing.
// While the program closes with nobody there (UnattendedClose), the question answers itself Yes,
// also when that close began while it was on screen.
//
//   void Dialog::reject() { if (mStopQuestion.ask(this, title, tr("Stop ...?"))) stop(); }
//   void Dialog::onWorkFinished() { mStopQuestion.workEnded(); ... }
#include <QMessageBox>
#include <QPointer>

class StopWorkQuestion
{
public:
    // True only when the merchant answered Yes while the work still ran.
    bool ask(QWidget* parent, const QString& title, const QString& text);
    // The work ended: a question still open goes, as answered No.
    void workEnded();

private:
    QPointer<QMessageBox> mBox;
    bool mEnded = false;
};
