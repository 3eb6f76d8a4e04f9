#pragma once
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

class QPainter;
class QRect;

// Draws image files into item views without blocking painting: the first paint of a path
// starts loading it on a worker thread and draws nothing; when the image is ready,
// requestRepaintItem(path) asks the view to paint again. Loaded images are kept, scaled down
// to a thumbnail, in a cache of bounded size.
class ImageLoaderDelegate : public QObject
{
    Q_OBJECT
public:
    explicit ImageLoaderDelegate(QObject* parent = nullptr);
    // Waits for the loads under way.
    ~ImageLoaderDelegate() override;

    // Draws the image of `path` centred in `rect`, scaled to fit with its aspect ratio kept.
    // A path that cannot be read draws nothing.
    void paint(QPainter* painter, const QString& path, const QRect& rect);
    // True once the image of `path` is loaded (or known to be unreadable).
    bool isLoaded(const QString& path) const;

    // Longest side of the kept thumbnails, in pixels.
    static constexpr int THUMBNAIL_SIZE = 256;

signals:
    void requestRepaintItem(const QString& path);

private:
    void onLoaded(const QString& path, const QImage& image);

    QCache<QString, QImage> mCache;
    QSet<QString> mPending;
    QThreadPool mPool;
};
