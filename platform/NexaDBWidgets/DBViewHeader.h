#pragma once
#include <QHeaderView>
#include <QPixmap>

// The row header of a list view: when the column model shows thumbnails, each row's header
// section shows its document's picture at the thumbnail size (rows as high as it).
class DBViewHeader : public QHeaderView
{
    Q_OBJECT
public:
    static const int DEFAULT_THUMBNAIL_SIZE = 48;

    explicit DBViewHeader(QWidget* parent = nullptr);

    // Size in pixels of the thumbnails; 0 or less gives DEFAULT_THUMBNAIL_SIZE.
    void setThumbnailSize(int size);
    // The size set (0 when never set).
    int thumbnailSize() const { return mThumbnailSize; }
    int effectiveThumbnailSize() const;
    // A header of fixed width (the thumbnails') gives that width without measuring every
    // section, which the table asks at each layout of its rows.
    QSize sizeHint() const override;

signals:
    void thumbnailSizeChanged(int size);

protected:
    // Draws the section's picture at the thumbnail size (a header draws icons small).
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // `pixmap` as `painter` draws it at `size` over a fill of `behind`: drawn once (and kept)
    // into a picture of that size, laid over `behind` when that is one opaque colour (the
    // picture is then copied, not blended), when the painter would draw the same pixels from
    // it; else `pixmap`.
    static QPixmap shownAt(const QPixmap& pixmap, const QSize& size, const QPainter* painter, const QBrush& behind);

    int mThumbnailSize = 0;
};
