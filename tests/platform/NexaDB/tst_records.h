#pragma once
#include <QObject>

// Documents, records, relations and their change log on a real SQLite file: round trips in
// two languages, one pending change per row, all-or-nothing saves and nested transactions, the
// full-text index written once per document when a transaction commits.
class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void documentIdText_data();
    void documentIdText();
    void documentRoundTripsTwoLanguages();
    void changeLogKeepsOnePendingEntryPerRow();
    void failedSaveLeavesNothing();
    void textIsStoredFaithfullyOrRefused_data();
    void textIsStoredFaithfullyOrRefused();
    void rowWriterStoresWhatQtBindingStores_data();
    void rowWriterStoresWhatQtBindingStores();
    void textLongerThanItsColumnIsCut_data();
    void textLongerThanItsColumnIsCut();
    void transactionTokenRollsBackAndNests();
    void transactionCompletionActions();
    void wholeOrNothingTokenKeepsNothingOfAFailedPart();
    void relationCommitWritesOnlyDifference();
    void relatedDocumentsAndSingleDocument();
    void recordByForeignKey();
    void savesFromWorkerThread();
    void fullTextIndexFollowsTransactions();
    void fullTextFillingToldItsProgress();
    void workerSaveUnderALockHeldElsewhere_data();
    void workerSaveUnderALockHeldElsewhere();
    void refusedSaveSaysWhyInWords();
    void stoppedWorkLogsNoFailure_data();
    void stoppedWorkLogsNoFailure();
    void fullTextFillingWritesWhatARefreshWrites_data();
    void fullTextFillingWritesWhatARefreshWrites();
};
