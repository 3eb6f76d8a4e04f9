#pragma once
// Draws each entry of the preset chooser as the strip of its preset's colours (the first ten of
// ShopDesignCustomization::listColors(), white where a preset has fewer), highlighted under the
// mouse, with a grey line under it.
#include <QItemDelegate>
#include <QList>
#include <QPixmap>

class ShopDesignCustomization;

class PresetItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit PresetItemDelegate(QObject* parent = nullptr);

    // 300 x 30 pixels: ten squares of 30, outlined in light grey.
    static QPixmap pixmapColorsPalette(const ShopDesignCustomization& design);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<QPixmap> mPictures; // by preset number
};
