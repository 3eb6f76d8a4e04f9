#pragma once
// The program itself, at an X server, told to end while a product holds an unsaved edit: SIGTERM,
// and the desktop session's end with or without a question allowed. Nothing waits for an answer
// when nobody is there; a merchant who is there and stays keeps the program and the edit.

#include <QObject>

class TestQuitUnsaved : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endedWithNobodyThere_data();
    void endedWithNobodyThere();
    void sessionEndCancelledKeepsTheEdit();
};
