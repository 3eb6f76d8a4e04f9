#include "NewCaracteristicDialog.h"

#include "MarketDatabaseModel.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

NewCaracteristicDialog::NewCaracteristicDialog(QWidget* parent, DocumentID::TypeDocument type)
    : Dialog(parent)
    , mType(type)
{
    auto* layout = new QVBoxLayout(this);
    mList = new QListWidget(this);
    mList->setAttribute(Qt::WA_MacShowFocusRect, false);
    layout->addWidget(mList);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(box);

    addKind(tr("Text caracteristic"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE);
    addKind(tr("Numeric caracteristic"), AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE);
    if (type == MarketDatabaseModel::DOCUMENT_CARACTERISTIC)
        addKind(tr("Text custom caracteristic"), AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE);
    addKind(tr("Texture caracteristic"), AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE);

    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mList, &QListWidget::itemClicked, this, &NewCaracteristicDialog::onItemClicked);
    setFixedSize(400, 350);
}

AttributeCaracteristicProperties::TypeValue NewCaracteristicDialog::selection() const
{
    const QListWidgetItem* item = mList->currentItem();
    if (!item)
        return AttributeCaracteristicProperties::TYPE_TEXTE_VALUE;
    return AttributeCaracteristicProperties::TypeValue(item->data(Qt::UserRole).toInt());
}

void NewCaracteristicDialog::accept()
{
    QDialog::accept();
}

void NewCaracteristicDialog::onItemClicked(QListWidgetItem* item)
{
    if (item && item->flags().testFlag(Qt::ItemIsEnabled))
        accept();
}

void NewCaracteristicDialog::addKind(const QString& label, AttributeCaracteristicProperties::TypeValue kind)
{
    auto* item = new QListWidgetItem(label, mList);
    item->setData(Qt::UserRole, int(kind));
}
