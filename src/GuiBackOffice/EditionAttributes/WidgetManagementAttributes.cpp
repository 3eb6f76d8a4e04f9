#include "WidgetManagementAttributes.h"

#include "AttributesManager.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

WidgetManagementAttributes::WidgetManagementAttributes(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Attributes"));
    auto* layout = new QVBoxLayout(this);
    mList = new QTreeWidget(this);
    mList->setHeaderHidden(true);
    layout->addWidget(mList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    refresh();
    resize(500, 600);
}

void WidgetManagementAttributes::refresh()
{
    mList->clear();
    const LocalSqlDatabase* database = LocalDatabaseGuiThread::instance()->activeDatabase();
    if (!database)
        return;
    AttributesManager manager(database);
    QList<DocumentAttributeGroup> groups;
    manager.getGroupAttributeDocuments(groups, GlobalNexaDBEventDispatcher::currentIdLang());
    for (const DocumentAttributeGroup& group : qAsConst(groups)) {
        auto* groupItem = new QTreeWidgetItem(mList, QStringList(group.localizedName()));
        groupItem->setData(0, Qt::UserRole, QVariant(group.sqlId()));
        QList<DocumentAttribute> attributes;
        manager.getAttributeDocuments(&group, attributes);
        for (const DocumentAttribute& attribute : qAsConst(attributes)) {
            auto* item = new QTreeWidgetItem(groupItem, QStringList(attribute.valueString(QStringLiteral("loc_name"))));
            item->setData(0, Qt::UserRole, QVariant(attribute.sqlId()));
        }
    }
    mList->expandAll();
}
