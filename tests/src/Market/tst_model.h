#pragma once
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class LocalSqlDatabase;

// The shop project and its database model: the schema a new project gets, the basic data and
// the data-ready hook on create, open and copy, the project information file, the stock
// record, the document classes and the global parameters.
class TstModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void schemaOfNewProject_data();
    void schemaOfNewProject();
    void tableOrderAndDocumentTypes();
    void everyKeyHasItsDeleteRule();
    void tableIdentifiers();
    void hardCodedSqlOnSeededProject_data();
    void hardCodedSqlOnSeededProject();

    void createThenOpenKeepsBasicDataAndParameters();
    void copiedProjectIsReset();
    void infoProjectOnlyWhenDatabaseOpen();
    void triggerUpdatePackRaisesCacheCounters();
    void instanceOfAnotherProjectClass();

    void stockDelta_data();
    void stockDelta();
    void stockResetFlagAndUnknownType();
    void stockSaveFailureIsReported();
    void productListNumbersFollowStockAndCombinations();
    void orderListNameFollowsCustomers();
    void keyedTextsWrittenByAnotherProgram();

    void signatureKey_data();
    void signatureKey();
    void documentAccessors();
    void globalParametersDefaults_data();
    void globalParametersDefaults();
    void globalParametersStoredValues();

private:
    // A new project in a fresh sub-folder of the temporary folder; its path.
    QString createProject(const QString& name);
    LocalSqlDatabase* db() const;

    std::unique_ptr<QTemporaryDir> mDir;
};
