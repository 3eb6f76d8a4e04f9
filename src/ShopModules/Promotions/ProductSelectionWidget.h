#pragma once
#include "DocumentID.h"

#include <QList>
#include <QWidget>

class DBViewProductsSelection;

// The chosen products of a catalogue rule with an add and a remove button; every change of the
// choice is announced.
class ProductSelectionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProductSelectionWidget(QWidget* parent);

    // The choice shown (an empty list shows no product).
    void setSelectionIds(const QList<DocumentID>& ids);
    DBViewProductsSelection* view() const { return mView; }

signals:
    void selectionChanged(QList<DocumentID> list);

private:
    DBViewProductsSelection* mView;
};
