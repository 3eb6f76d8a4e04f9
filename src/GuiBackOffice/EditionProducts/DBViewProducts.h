#pragma once
// The list of the shop's products: online flag, name, reference, price (and, once the shop has
// tax rules, the price with tax in the shop's own zone), total stock (the
// server's plus the changes not synchronised yet, as the editor shows it) and number of
// combinations. A product is added after choosing its type, edited in the product
// editor (with previous / next), removed after a confirmation and duplicated under the long
// work's box (its Stop, Escape or SIGTERM roll the whole duplication back), after which the
// copies are selected.

#include "ErrorableCode.h"
#include "LongWork.h"
#include "NexaDBView.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class LocalSqlDatabase;
class Table;
class Thread;

class DBViewProducts : public NexaDBView
{
    Q_OBJECT
public:
    explicit DBViewProducts(QWidget* parent = nullptr);
    ~DBViewProducts() override;

    using NexaDBView::editSelectedDocuments;
    // Runs the product editor on `doc`; true when the product exists in the database after.
    bool editSelectedDocuments(Document& doc) override;
    void initViewColumns() override;

    // Reads the pictures a first products list shows (the online marks and the default
    // product picture) into the program's cache; for before any list is opened.
    static void preparePictures();

    // A product whose copy failed: it is skipped, the others are copied.
    struct FailedCopy
    {
        DocumentID source;
        QString name; // in the program's language, else the first the product has
        QString reason; // the failure's text, for the log
        const Table* table = nullptr; // whose rows could not be copied (null: no one table's)
        ErrorableCode cause; // what stopped it (SQLite's code with it, see SqliteFailure)
    };
    struct DuplicationResult
    {
        QList<DocumentID> copies;  // in the order of their sources
        QList<DocumentID> missing; // sources removed meanwhile, not copied
        QList<FailedCopy> failed;  // sources whose copy failed, not copied
        QString error;             // nothing copied: the failure's text, for the log
        ErrorableCode errorCause;  // and what stopped it
        bool stopped = false;      // nothing copied
    };
    // Copies the products `ids` in one transaction under the long work's box (on a worker thread
    // while the window stays painted): those that can be copied, or none when it is stopped or
    // the transaction itself fails. A set of products is copied at once; a set that fails is
    // copied again one product at a time, each in a savepoint, the products that fail skipped.
    static DuplicationResult runDuplication(const LocalSqlDatabase* database, const QList<DocumentID>& ids);
    // The copy itself, on the calling thread's connection, told how far it is; false (nothing
    // written) on a stop of the long work under way or a failure of the whole transaction.
    static bool duplicateProducts(const LocalSqlDatabase* database, const QList<DocumentID>& ids,
                                  const LongWork::Progress& progress, DuplicationResult& result);
    // The same with an argument map: "ids" in, "result" (copies) and "failed" (sources not
    // copied, or the failure) out; `thread` may be null (no progress).
    static void staticRunTaskDuplicationProcess(const LocalSqlDatabase* database, QMap<QString, QVariant>& args,
                                                Thread* thread);

    // The product type chosen at the last add (FormProduct::TypeProduct).
    int typeProductForNew() const { return mTypeProductForNew; }

public slots:
    void addDocument() override;
    void onRequestThreadFinished() override;
    // Asks first; removes only on an explicit Yes.
    void removeSelectedDocuments() override;
    // Copies the selected products under a progress dialog, then selects the copies; the
    // products that could not be copied are named in one warning at the end.
    void duplicateSelectedDocuments() override;

protected:
    // The products filter's dialog (categories).
    AdvancedSearchDialog* newAdvancedSearchDialog() override;

private:
    int mTypeProductForNew;
    QList<DocumentID> mIdsToSelect;
};
