#include "WidgetManagementCaracteristiques.h"

#include "CaracteristiquesManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValueLocalized.h"

#include <QTreeWidget>

WidgetManagementCaracteristiques::WidgetManagementCaracteristiques(QWidget* parent)
    : ManagementTreeDialog(parent, tr("Caracteristics"))
{
    refresh();
}

void WidgetManagementCaracteristiques::refresh()
{
    mList->clear();
    const LocalSqlDatabase* database = LocalDatabaseGuiThread::instance()->activeDatabase();
    if (!database)
        return;
    CaracteristiquesManager manager(database);
    QList<Document> caracteristics;
    manager.getGroupDocuments(caracteristics, GlobalNexaDBEventDispatcher::currentIdLang());
    for (const Document& caract : qAsConst(caracteristics)) {
        auto* caractItem = addItem(nullptr, caract.valueString(TableCaracteristicLocalized::FIELD_LOCAL_NAME), caract.sqlId());
        QList<Document> values;
        manager.getChildrenDocuments(caract, values);
        for (const Document& value : qAsConst(values)) {
            addItem(caractItem, value.valueString(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE), value.sqlId());
        }
    }
    mList->expandAll();
}
