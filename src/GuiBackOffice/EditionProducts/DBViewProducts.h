#pragma once
// The list of the shop's products: online flag, name, reference, price (and, once the shop has
// tax rules, the price with tax in the shop's own zone), total stock (the
// server's plus the changes not synchronised yet, as the editor shows it) and number of
// combinations. A product is added after choosing its type, edited in the product
// editor (with previous / next), removed after a confirmation and duplicated on a worker
// thread, after which the copies are selected.

#include "NexaDBView.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class LocalSqlDatabase;
class Thread;
class ThreadWorker;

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

    // The duplication task on `database`, run on the worker thread of the progress dialog;
    // closes the thread's connection to it when done.
    static void staticDuplicationProcess(const LocalSqlDatabase* database, QMap<QString, QVariant>& args,
                                         ThreadWorker* worker);
    // The copy itself: "ids" in, "result" (copies) and "failed" (sources not copied) out;
    // `thread` may be null (no progress).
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
