/*
 * Shows the shop's attribute groups as a checkable list and turns the ticks into product-to-group
 * relation records. The constructor builds the list and calls refresh(), which ticks the groups
 * already linked in the caller's list; accept() empties that same list and refills it from the
 * ticks. The relation list belongs to the caller and is reached through a pointer, so it must
 * outlive the dialog, and it changes only on OK.
 */
#include "SelectGroupAttributesDialog.h"

#include "AttributesManager.h"
#include "DocumentAttributeGroup.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "MarketDatabaseModel.h"

#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

SelectGroupAttributesDialog::SelectGroupAttributesDialog(QWidget* parent, Document* product,
                                                         QList<RelationRecord>* relations)
    : Dialog(parent)
    , mRelations(relations)
    , mProduct(product)
{
    enableAutoSaveGeometry(QString());
    setWindowTitle(tr("Product Group Attributes selection"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("Define group attributes attached to product"), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(15);
    mList = new QListWidget(this);
    layout->addWidget(mList);
    setMinimumSize(300, 300);
    addDialogBox_OkCancel(layout);
    refresh();
}

qint64 SelectGroupAttributesDialog::idLang() const
{
    return GlobalNexaDBEventDispatcher::instance()->currentIdLang();
}

void SelectGroupAttributesDialog::refresh()
{
    mList->clear();
    QList<DocumentAttributeGroup> groups;
    if (!AttributesManager(LocalDatabaseGuiThread::instance()->activeDatabase()).getGroupAttributeDocuments(groups, idLang()))
        return;
    QSet<qint64> attached;
    for (const RelationRecord& relation : qAsConst(*mRelations))
        attached.insert(relation.link_idToDoc(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP));
    for (const DocumentAttributeGroup& group : qAsConst(groups)) {
        auto* item = new QListWidgetItem(group.localizedName(), mList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The id is kept in the item because accept() reads it back from there; the label depends
        // on the language and can't identify the group.
        item->setData(Qt::UserRole, group.sqlId());
        item->setCheckState(attached.contains(group.sqlId()) ? Qt::Checked : Qt::Unchecked);
    }
}

void SelectGroupAttributesDialog::accept()
{
    const LocalSqlDatabase* database = LocalDatabaseGuiThread::instance()->activeDatabase();
    const TableRelation* table = GenericDocumentManager::searchTableRelation(
        database, MarketDatabaseModel::DOCUMENT_PRODUCT, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP);
    // The records are rebuilt, not merged, so a group that stays ticked gets a fresh record too.
    // With groups 3 and 5 linked and then 5 and 8 ticked, the list ends with new records for 5 and
    // 8.
    mRelations->clear();
    for (int i = 0; i < mList->count(); ++i) {
        const QListWidgetItem* item = mList->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        RelationRecord relation(table, database);
        const DocumentID group(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, item->data(Qt::UserRole).toLongLong());
        // A group enters the list only when both ends of its record could be set.
        if (relation.linkDocToDoc(mProduct->id(), group))
            mRelations->append(relation);
    }
    Dialog::accept();
}
