#include "WidgetManagementCaracteristiques.h"

#include "CaracteristiquesManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValueLocalized.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

WidgetManagementCaracteristiques::WidgetManagementCaracteristiques(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Caracteristics"));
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
        auto* caractItem = new QTreeWidgetItem(mList, QStringList(caract.valueString(TableCaracteristicLocalized::FIELD_LOCAL_NAME)));
        caractItem->setData(0, Qt::UserRole, QVariant(caract.sqlId()));
        QList<Document> values;
        manager.getChildrenDocuments(caract, values);
        for (const Document& value : qAsConst(values)) {
            auto* item = new QTreeWidgetItem(caractItem, QStringList(value.valueString(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE)));
            item->setData(0, Qt::UserRole, QVariant(value.sqlId()));
        }
    }
    mList->expandAll();
}
