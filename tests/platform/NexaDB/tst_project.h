#pragma once
#include <QObject>

// Opening, creating and closing projects: the model's hooks and their order, demo copies,
// refused folders, languages; the long work of the file, off the GUI thread.
class TestProject : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void hooksInOrderWithCreationFlag_data();
    void hooksInOrderWithCreationFlag();
    void hookFailureClosesProject();
    void refusesBadFoldersUntouched_data();
    void refusesBadFoldersUntouched();
    void languagesAndClosing();
    void copyFileLeavesSourceAlone_data();
    void copyFileLeavesSourceAlone();
    void fileWorkRunsOnAWorker_data();
    void fileWorkRunsOnAWorker();
};
