#pragma once
// The program run twice at an X server on one project: the second says where the project is open
// and does not open it, brings the first one's window forward when asked, and opens the project
// once the first was killed (SIGKILL).

#include <QObject>

class TestOneWindow : public QObject
{
    Q_OBJECT
private slots:
    void secondProgramBringsTheFirstForward();
};
