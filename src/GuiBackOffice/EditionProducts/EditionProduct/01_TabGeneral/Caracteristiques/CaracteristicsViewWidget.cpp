/*
 * Holds the characteristics and values that the lines offer, and sizes itself to show every line.
 * refresh() replaces these lists from the active database, after which lines already shown must be
 * refreshed by their owner.
 */
#include "CaracteristicsViewWidget.h"

#include "CaracteristiquesManager.h"
#include "DrawUtils.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

CaracteristicsViewWidget::CaracteristicsViewWidget(QWidget* parent)
    : MoveableIconView(parent)
{
    setDisplayMode(1);
    enabledViewAdjustToViewport(true);
    setItemSizeHint(QSize(300, 45));
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines are added with the block's own button.
    newItemCentralButton()->hide();
    connect(this, &MoveableIconView::modified, this, &CaracteristicsViewWidget::adjustHeightToLines);
    refresh();
    adjustHeightToLines();
}

void CaracteristicsViewWidget::refresh()
{
    // Cleared before the list, as its pointers lead into mCaracteristics.
    mCaracteristicById.clear();
    mValues.clear();
    mCaracteristics.clear();
    const LocalSqlDatabase* database =
        LocalDatabaseGuiThread::instance() ? LocalDatabaseGuiThread::instance()->activeDatabase() : nullptr;
    if (database) {
        CaracteristiquesManager manager(database);
        manager.getGroupDocuments(mCaracteristics, GlobalNexaDBEventDispatcher::instance()->currentIdLang());
    }
    // Pointers are taken only once the list is complete; changing the list later would invalidate
    // them.
    for (DocumentCaracteristic& caract : mCaracteristics) {
        mCaracteristicById.insert(caract.sqlId(), &caract);
        QList<DocumentCaracteristicValue> values;
        if (caract.getChildrenDocuments(values))
            mValues.insert(caract.sqlId(), values);
    }
    viewportWidget()->update();
}

// With a 45-pixel hint, three lines need 4 + 3 * 49 = 151 pixels plus the frame; one line needs
// 53, raised to 60.
void CaracteristicsViewWidget::adjustHeightToLines()
{
    const int lines = count();
    setFixedHeight(qMax(60, 4 + lines * (itemSizeHint().height() + 4) + 2 * scrollArea()->frameWidth()));
}

void CaracteristicsViewWidget::paintCustomViewport(MoveableIconViewport* viewport)
{
    // The message appears only when there is nothing to offer.
    if (!mCaracteristicById.isEmpty())
        return;
    QPainter painter(viewport);
    DrawUtils::drawInformativeMessage(&painter, viewport, tr("No available caracteristics !"), viewport->rect());
}
