/*
 * Draws a pixmap over a table cell, keeping its proportions and never enlarging it.
 */
#include "TableWidgetCellPixmap.h"

#include <QPainter>
#include <QTableWidget>

TableWidgetCellPixmap::TableWidgetCellPixmap(QWidget* parent) : QWidget(parent)
{
    // Clicks and selection belong to the table's item.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TableWidgetCellPixmap* TableWidgetCellPixmap::addPixmapWidget(QTableWidget* table, int row, int column)
{
    if (!table)
        return nullptr;
    auto* cell = new TableWidgetCellPixmap;
    // The table takes ownership of the widget and deletes it; the returned pointer is only for use
    // while the cell keeps it.
    table->setCellWidget(row, column, cell);
    return cell;
}

void TableWidgetCellPixmap::setPixmap(const QPixmap& pixmap)
{
    mPixmap = pixmap;
    update();
}

void TableWidgetCellPixmap::paintEvent(QPaintEvent* /*event*/)
{
    if (mPixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Bounding the target by the pixmap's own size prevents enlarging: 100 by 50 in a 60 by 60
    // cell becomes 60 by 30, while 20 by 10 stays as it is.
    const QSize size = mPixmap.size().boundedTo(this->size()).isEmpty()
                           ? QSize()
                           : mPixmap.size().scaled(this->size().boundedTo(mPixmap.size()), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    painter.drawPixmap(target, mPixmap);
}
