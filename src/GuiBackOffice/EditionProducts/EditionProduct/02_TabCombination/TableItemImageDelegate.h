#pragma once
#include "ImageLoaderDelegate.h"

#include <QStyledItemDelegate>

// Paints a combination's first image (path under Qt::UserRole + 1, the default product image
// when empty), a check mark for the default combination (Qt::UserRole + 3) and the number of
// its images (Qt::UserRole + 2).
class TableItemImageDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TableItemImageDelegate(QObject* parent, int size);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A square of the size given at construction, whatever the cell.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    ImageLoaderDelegate* imageLoader() const { return &mImageLoader; }

    static const QString DEFAULT_IMAGE;

private:
    mutable ImageLoaderDelegate mImageLoader;
    int mSize;
};
