#pragma once
// The program at an X server told to end with nobody there (SIGTERM) while a long work runs:
// a category removal, a duplication, a synchronisation, a server install or join whose host
// holds its answer, a PrestaShop import in its copying step; or while a dialog holds a field
// typed into, which the log then names. Each work stops at its next safe point, the project is
// closed cleanly and the program ends with 0 within five seconds; nothing is half-written and the
// work can be run again. A GUI thread that stays busy is ended by the last resort within those five
// seconds, its unfinished change rolled back at the next opening; a process that lingers after a
// clean close is not.

#include <QObject>

class TestForcedClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sigtermDuringWork_data();
    void sigtermDuringWork();
};
