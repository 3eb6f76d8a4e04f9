#pragma once
#include <QPixmap>
#include <QWidget>

class QTableWidget;

// A cell widget of a QTableWidget that shows one pixmap centred, scaled down to fit.
// Without a pixmap it draws nothing, so the item's own painting shows through.
class TableWidgetCellPixmap : public QWidget
{
    Q_OBJECT
public:
    explicit TableWidgetCellPixmap(QWidget* parent = nullptr);

    // Puts an empty one in the cell (replacing its cell widget) and returns it.
    static TableWidgetCellPixmap* addPixmapWidget(QTableWidget* table, int row, int column);

    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return mPixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mPixmap;
};
