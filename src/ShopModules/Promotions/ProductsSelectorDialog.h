#pragma once
#include "Dialog.h"
#include "DocumentID.h"

#include <QList>

class DBViewProducts;

// The whole catalogue, to pick products from: OK (or a double click on a product) gives the
// selected products; no product is opened for editing here.
class ProductsSelectorDialog : public Dialog
{
    Q_OBJECT
public:
    explicit ProductsSelectorDialog(QWidget* parent);

    // The products selected when the dialog was accepted, in selection order.
    QList<DocumentID> selectedDocIds() const { return mSelectedIds; }
    DBViewProducts* view() const { return mView; }

public slots:
    void accept() override;

private:
    DBViewProducts* mView;
    QList<DocumentID> mSelectedIds;
};
