#pragma once
// The products a catalogue rule discounts: the catalogue's list restricted to the chosen
// products (an empty choice lists none). Adding picks products in the whole catalogue
// (ProductsSelectorDialog), removing takes the selected ones out of the choice without a
// question; products are not edited here. Every change of the choice is announced.
#include "DBViewProducts.h"

class DBViewProductsSelection : public DBViewProducts
{
    Q_OBJECT
public:
    explicit DBViewProductsSelection(QWidget* parent = nullptr);

    using DBViewProducts::editSelectedDocuments;
    // Nothing: a product is not opened from the choice.
    bool editSelectedDocuments(Document& doc) override;

signals:
    void selectionChanged(QList<DocumentID> list);

public slots:
    // The chosen products, then those picked that are not among them yet, in picking order.
    void addDocument() override;
    // The chosen products less the selected ones.
    void removeSelectedDocuments() override;
    // Products the list shows that the choice lacks join it (announced).
    void onRequestThreadFinished() override;

private:
    void changeChoice(const QList<DocumentID>& ids);
};
