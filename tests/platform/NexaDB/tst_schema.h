#pragma once
#include <QObject>

// Schema creation and update on a real SQLite file, refusal of bad database files, and the
// SQL functions registered on every connection.
class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    void createsExpectedColumns_data();
    void createsExpectedColumns();
    void createsExactlyTheModelTables();
    void localizedRowIsUniquePerLanguage();
    void handWrittenSqlMatchesNames();
    void updateAddsColumnsAndKeepsRows();
    void updateGivesUnidsBeforeUniqueIndex();
    void refusesBadFilesUntouched_data();
    void refusesBadFilesUntouched();
    void wholeFileReadWhenNotClosedCleanly_data();
    void wholeFileReadWhenNotClosedCleanly();
    void opensDatabaseLeftByCrash();
    void sqlFunctions_data();
    void sqlFunctions();
    void connectionsPerThread();
};
