/*
 * Shows the attributes of one group in a two-column table and reads back the ticked ones. The
 * constructor loads the group and passes it to refresh(), which empties the table, sets up its
 * columns and fills one row per attribute. The attribute's id is stored in the first cell of its
 * row, and selection() collects the ids from there. No signal announces a tick, so callers ask for
 * the selection when they need it.
 */
#include "WidgetSelectionAttributeForGroup.h"

#include "AttributeCaracteristicProperties.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "LocalDatabaseGuiThread.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

WidgetSelectionAttributeForGroup::WidgetSelectionAttributeForGroup(QWidget* parent, qint64 groupId, qint64 languageId)
    : QWidget(parent)
    , mIdGroup(groupId)
{
    DocumentAttributeGroup group(LocalDatabaseGuiThread::instance()->activeDatabase(), languageId);
    group.load(groupId);
    setMinimumHeight(50);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setText(group.localizedName());
    layout->addWidget(name);
    mTable = new QTableWidget(this);
    layout->addWidget(mTable);
    // The group is a local object: refresh() reads it during the call and keeps no pointer to it.
    // The table must exist by now, because refresh() starts by emptying it.
    refresh(&group);
}

void WidgetSelectionAttributeForGroup::clearAllRows()
{
    mTable->clear();
    mTable->clearContents();
    mTable->setColumnCount(0);
    mTable->setRowCount(0);
}

void WidgetSelectionAttributeForGroup::initTableWidget()
{
    clearAllRows();
    mTable->verticalHeader()->hide();
    QHeaderView* header = mTable->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setCascadingSectionResizes(true);
    mTable->setAlternatingRowColors(true);
    mTable->sortItems(0, Qt::AscendingOrder);
    mTable->setSortingEnabled(true);
    // The columns come back after clearAllRows() set their count to 0, and before the labels,
    // which are applied to existing columns.
    mTable->setColumnCount(2);
    mTable->setHorizontalHeaderLabels({QString(), QString()});
}

void WidgetSelectionAttributeForGroup::refresh(const DocumentAttributeGroup* group)
{
    initTableWidget();
    QList<DocumentAttribute> attributes;
    // Without a group or its attributes the table stays empty, with its two columns in place.
    if (!group || !group->getAttributeDocuments(attributes))
        return;
    // Rows are filled unsorted, then sorted once on the first column's text.
    mTable->setSortingEnabled(false);
    mTable->setRowCount(attributes.count());
    const bool colour = AttributeCaracteristicProperties::typeValueCaracteristique(group)
        == AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE;
    for (int row = 0; row < attributes.count(); ++row) {
        const DocumentAttribute& attribute = attributes.at(row);
        const QString text = AttributeCaracteristicProperties::valueCaracteristique(
                                 group, &attribute, AttributeCaracteristicProperties::VALUE_DISPLAY_LIST)
                                 .toString();
        auto* value = new QTableWidgetItem;
        if (colour) {
            QColor color;
            color.setNamedColor(text);
            // A colour is shown as the cell's background and no text is set.
            value->setBackground(QBrush(color));
        } else {
            value->setText(text);
        }
        // Without the editable and selectable flags, the user can tick the cell but not change its
        // text.
        value->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        value->setData(Qt::UserRole, attribute.sqlId());
        value->setCheckState(Qt::Unchecked);
        // With sorting on, this could move the row at once, and the caption set below would land
        // on another attribute's row.
        mTable->setItem(row, 0, value);
        auto* extra = new QTableWidgetItem;
        extra->setFlags(Qt::ItemIsEnabled);
        const QString extraText = AttributeCaracteristicProperties::getTextExtraInfos(group, &attribute);
        if (!extraText.isEmpty())
            extra->setText(extraText);
        mTable->setItem(row, 1, extra);
    }
    mTable->setSortingEnabled(true);
}

AttrList WidgetSelectionAttributeForGroup::selection() const
{
    AttrList list;
    for (int row = 0; row < mTable->rowCount(); ++row) {
        // The id is taken from the item and not from the row number, since a sort moves the items
        // between rows.
        const QTableWidgetItem* item = mTable->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            list << item->data(Qt::UserRole).toLongLong();
    }
    return list;
}
