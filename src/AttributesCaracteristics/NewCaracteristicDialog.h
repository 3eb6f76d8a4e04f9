#pragma once
// Asks which kind of values a new characteristic or attribute group holds; a click on a kind
// chooses it. The custom text kind is offered for characteristics only.

#include "AttributeCaracteristicProperties.h"
#include "Dialog.h"
#include "DocumentID.h"

class QListWidget;
class QListWidgetItem;

class NewCaracteristicDialog : public Dialog
{
    Q_OBJECT
public:
    NewCaracteristicDialog(QWidget* parent, DocumentID::TypeDocument type);

    // The kind of the current row; TYPE_TEXTE_VALUE when no row is current.
    AttributeCaracteristicProperties::TypeValue selection() const;
    QListWidget* listWidget() const { return mList; }

public slots:
    void accept() override;
    void onItemClicked(QListWidgetItem* item);

private:
    void addKind(const QString& label, AttributeCaracteristicProperties::TypeValue kind);

    QListWidget* mList;
    DocumentID::TypeDocument mType;
};
