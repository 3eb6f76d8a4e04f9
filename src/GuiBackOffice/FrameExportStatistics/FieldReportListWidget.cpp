/*
 * Shows a report's fields as movable tiles and reads the merchant's choices back from them.
 * addField() filters out the fields that are not offered, makes a tile and links its modified()
 * signal to the view's. No separate list of names is kept: orderedFields() and selectedFields()
 * walk the tiles in their present order through fields(), so a drag or a tick shows in the next
 * call.
 */
#include "FieldReportListWidget.h"

#include "Field.h"
#include "NetSqlTable.h"
#include "ReportDocumentExporter.h"
#include "TableCustomer.h"
#include "TableOrder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FieldReportListItem::FieldReportListItem(MoveableIconView* view) : MoveableIconItem(view)
{
    auto* layout = new QHBoxLayout(this);
    mCheck = new QCheckBox(this);
    // The box alone, where the merchant clicks; the label takes the rest of the tile.
    mCheck->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mLabel = new QLabel(this);
    mLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mLabel->setSizePolicy(QSizePolicy::Minimum, mLabel->sizePolicy().verticalPolicy());
    layout->addWidget(mCheck);
    layout->addWidget(mLabel);
    // toggled also fires when code changes the box, which is why setFieldInfos() blocks the
    // signals around its own change.
    connect(mCheck, &QCheckBox::toggled, this, &FieldReportListItem::modified);
}

void FieldReportListItem::setFieldInfos(const FieldItemWrapperSorting& wrapper, bool checked)
{
    // The wrapper is copied but its pointers are not followed: the field must outlive the tile,
    // since fieldName() asks it for its name later.
    mWrapper = wrapper;
    // A table of another class gives null here, and fieldTitle() then makes a title from the name:
    // "birth_date" becomes "Birth date".
    const auto* table = wrapper.mField ? dynamic_cast<const NetSqlTable*>(wrapper.mField->table()) : nullptr;
    const QString text = (wrapper.mField ? ReportDocumentExporter::fieldTitle(table, wrapper.mField->name())
                                         : ReportDocumentExporter::keywordTitle(wrapper.nameSort()))
        + QLatin1Char(' ');
    mLabel->setText(text);
    setToolTip(text);
    // The earlier blocking state is put back afterwards, rather than plain false, so that a
    // caller's own block survives.
    const bool blocked = mCheck->blockSignals(true);
    mCheck->setChecked(checked);
    mCheck->blockSignals(blocked);
}

bool FieldReportListItem::isChecked() const
{
    return mCheck->isChecked();
}

FieldReportListWidget::FieldReportListWidget(QWidget* parent) : MoveableIconView(parent)
{
    setItemSizeHint(QSize(230, 50));
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    newItemCentralButton()->hide();
}

bool FieldReportListWidget::isOffered(const Field* field)
{
    // Secret fields are refused here whatever their name, before the lists of roles and names are
    // consulted.
    if (!field || field->computedForeignKey() || field->isSecret())
        return false;
    // The framework's columns but the identifier and the creation date.
    if (field->isFrameworkColumn() && field->role() != FieldRole::RowId && field->role() != FieldRole::TimeCreation)
        return false;
    // Matched by name alone, whichever table the field belongs to, so a field of the same name in
    // another report's table is left out too. Being local, the list is built at the first call.
    static const QStringList left = {NetSqlTable::RESERVED_TIME_MODIFICATION,
                                     NetSqlTable::FIELD_UNID_CREATION,
                                     NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT,
                                     NetSqlTable::FIELD_VERSION_RECORD_SERVER,
                                     NetSqlTable::FIELD_IMPORT_EXTERN_ID,
                                     NetSqlTable::FIELD_IMPORT_MODIFIED,
                                     NetSqlTable::FIELD_SYNC_ID,
                                     TableCustomer::F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME,
                                     TableCustomer::F_DATA_BASKET,
                                     TableCustomer::F_PWD,
                                     TableOrder::F_ORDER_RECEIPT_AVAILABLE,
                                     TableOrder::F_ORDER_INVOICE_AVAILABLE};
    return !left.contains(field->name());
}

void FieldReportListWidget::addField(const FieldItemWrapperSorting& wrapper, bool checked)
{
    // An address keyword has no field to test and always gets its tile.
    if (wrapper.mField && !isOffered(wrapper.mField))
        return;
    auto* item = new FieldReportListItem(this);
    // Filled before the connection below, and with the box's signals blocked, so adding a checked
    // field does not report a change by the merchant.
    item->setFieldInfos(wrapper, checked);
    connect(item, &FieldReportListItem::modified, this, &FieldReportListWidget::emitModified);
    addItem(item);
}

QList<FieldReportListItem*> FieldReportListWidget::fields() const
{
    QList<FieldReportListItem*> list;
    for (int i = 0; i < count(); ++i) {
        // An item of another class is passed over, so positions in the result can differ from
        // those in the view.
        if (auto* item = qobject_cast<FieldReportListItem*>(itemAt(i)))
            list << item;
    }
    return list;
}

QStringList FieldReportListWidget::orderedFields() const
{
    QStringList names;
    for (FieldReportListItem* item : fields())
        names << item->fieldName();
    return names;
}

QStringList FieldReportListWidget::selectedFields() const
{
    // Keeps the tiles' order: with a unchecked and b and c checked, orderedFields() gives a, b, c
    // and this gives b, c.
    QStringList names;
    for (FieldReportListItem* item : fields()) {
        if (item->isChecked())
            names << item->fieldName();
    }
    return names;
}

bool FieldReportListWidget::confirmDeleteItems(const QList<MoveableIconItem*>&)
{
    return false;
}
