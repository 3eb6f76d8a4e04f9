#pragma once
#include <QObject>

// Opening, creating and closing projects: the model's hooks and their order, demo copies,
// refused folders and files of a later format, languages; the long work of the file, off the GUI
// thread; one program at a time on a project.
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
    void oneProgramAtATime();
};
