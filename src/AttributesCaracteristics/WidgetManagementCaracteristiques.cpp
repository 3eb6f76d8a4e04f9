/*
 * Fills the tree with the characteristics of the active local database, named in the current
 * language, and puts their values beneath them. The constructor does the first fill, and refresh()
 * rebuilds the whole tree from the database.
 */
#include "WidgetManagementCaracteristiques.h"

#include "CaracteristiquesManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "TableCaracteristicValueLocalized.h"

#include <QTreeWidget>

WidgetManagementCaracteristiques::WidgetManagementCaracteristiques(QWidget* parent)
    : ManagementTreeDialog(parent, tr("Caracteristics"))
{
    refresh();
}

void WidgetManagementCaracteristiques::refresh()
{
    // Cleared before the database is checked, so without an active database the tree ends up empty
    // instead of showing old rows.
    mList->clear();
    const LocalSqlDatabase* database = LocalDatabaseGuiThread::instance()->activeDatabase();
    if (!database)
        return;
    CaracteristiquesManager manager(database);
    QList<DocumentCaracteristic> caracteristics;
    manager.getGroupDocuments(caracteristics, GlobalNexaDBEventDispatcher::currentIdLang());
    for (const DocumentCaracteristic& caract : qAsConst(caracteristics)) {
        auto* caractItem = addItem(nullptr, caract.localizedName(), caract.sqlId());
        QList<DocumentCaracteristicValue> values;
        manager.getChildrenDocuments(caract, values);
        for (const DocumentCaracteristicValue& value : qAsConst(values)) {
            addItem(caractItem, value.valueString(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE), value.sqlId());
        }
    }
    mList->expandAll();
}
