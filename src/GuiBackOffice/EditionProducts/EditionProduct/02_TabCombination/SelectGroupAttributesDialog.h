#pragma once
#include "Dialog.h"
#include "RelationRecord.h"

#include <QList>

class Document;
class QListWidget;

// Which attribute groups are attached to a product: one checkable line per group of the shop,
// ticked when the caller's relation list links it. OK replaces the caller's list with one
// product-to-group record per ticked group (not saved). Nothing is written to the database.
class SelectGroupAttributesDialog : public Dialog
{
    Q_OBJECT
public:
    SelectGroupAttributesDialog(QWidget* parent, Document* product, QList<RelationRecord>* relations);

    void refresh();
    qint64 idLang() const;
    QListWidget* listWidget() const { return mList; }

public slots:
    void accept() override;

private:
    QListWidget* mList = nullptr;
    QList<RelationRecord>* mRelations = nullptr;
    Document* mProduct = nullptr;
};
