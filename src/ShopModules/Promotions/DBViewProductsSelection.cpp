/*
 * Keeps the chosen products in the base list's restriction itself, with no second copy. Adding,
 * removing and rows that turn up in a finished request build a new id list and pass it to
 * changeChoice. That method sets the restriction before it announces, so a listener that asks for
 * the choice finds the new one.
 */
#include "DBViewProductsSelection.h"

#include "DBView.h"
#include "DBViewModel.h"
#include "ProductsSelectorDialog.h"

#include <QSet>

#include <algorithm>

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
    // The set serves the duplicate test; the list keeps the order.
    QSet<DocumentID> chosen(ids.cbegin(), ids.cend());
    for (const DocumentID& id : picker.selectedDocIds()) {
        if (!chosen.contains(id)) {
            chosen.insert(id);
            ids << id;
        }
    }
    changeChoice(ids);
}

void DBViewProductsSelection::removeSelectedDocuments()
{
    const QList<DocumentID> selected = dbView()->selectedDocIds();
    const QSet<DocumentID> removed(selected.cbegin(), selected.cend());
    QList<DocumentID> ids = restritedIdDocs();
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&removed](const DocumentID& id) { return removed.contains(id); }),
              ids.end());
    changeChoice(ids);
}

void DBViewProductsSelection::onRequestThreadFinished()
{
    DBViewProducts::onRequestThreadFinished();
    QList<DocumentID> ids = restritedIdDocs();
    QSet<DocumentID> chosen(ids.cbegin(), ids.cend());
    bool added = false;
    const DBViewModel* model = dbView()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const DocumentID id = model->documentId(row);
        if (!chosen.contains(id)) {
            chosen.insert(id);
            ids << id;
            added = true;
        }
    }
    // Setting the restriction only for a real addition keeps the choice quiet when the list shows
    // nothing new, and ends the repetition should the change start another request.
    if (added)
        changeChoice(ids);
}
