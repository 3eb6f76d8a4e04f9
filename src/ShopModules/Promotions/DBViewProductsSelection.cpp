#include "DBViewProductsSelection.h"

#include "DBView.h"
#include "DBViewModel.h"
#include "ProductsSelectorDialog.h"

DBViewProductsSelection::DBViewProductsSelection(QWidget* parent)
    : DBViewProducts(parent)
{
    enabledCentralAddButton(false);
    setRestritedIdDocs(QList<DocumentID>());
}

bool DBViewProductsSelection::editSelectedDocuments(Document&)
{
    return false;
}

void DBViewProductsSelection::changeChoice(const QList<DocumentID>& ids)
{
    setRestritedIdDocs(ids);
    emit selectionChanged(ids);
}

void DBViewProductsSelection::addDocument()
{
    QList<DocumentID> ids = restritedIdDocs();
    ProductsSelectorDialog picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    for (const DocumentID& id : picker.selectedDocIds()) {
        if (!ids.contains(id))
            ids << id;
    }
    changeChoice(ids);
}

void DBViewProductsSelection::removeSelectedDocuments()
{
    QList<DocumentID> ids = restritedIdDocs();
    for (const DocumentID& id : dbView()->selectedDocIds())
        ids.removeAll(id);
    changeChoice(ids);
}

void DBViewProductsSelection::onRequestThreadFinished()
{
    DBViewProducts::onRequestThreadFinished();
    QList<DocumentID> ids = restritedIdDocs();
    bool added = false;
    const DBViewModel* model = dbView()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const DocumentID id = model->documentId(row);
        if (!ids.contains(id)) {
            ids << id;
            added = true;
        }
    }
    if (added)
        changeChoice(ids);
}
