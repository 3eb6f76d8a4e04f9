#include "WidgetManagementAttributes.h"

#include "AttributesManager.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"

#include <QTreeWidget>

WidgetManagementAttributes::WidgetManagementAttributes(QWidget* parent)
    : ManagementTreeDialog(parent, tr("Attributes"))
{
    refresh();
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
        auto* groupItem = addItem(nullptr, group.localizedName(), group.sqlId());
        QList<DocumentAttribute> attributes;
        manager.getAttributeDocuments(&group, attributes);
        for (const DocumentAttribute& attribute : qAsConst(attributes)) {
            addItem(groupItem, attribute.valueString(QStringLiteral("loc_name")), attribute.sqlId());
        }
    }
    mList->expandAll();
}
