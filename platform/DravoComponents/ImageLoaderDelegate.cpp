/*
 * Paints thumbnails from a cache and fills it from worker threads. A miss in paint() marks the
 * path as pending and queues a read; the worker posts the image back to onLoaded(), which caches
 * it and asks for a repaint. The cache and the pending set are touched only outside the worker's
 * code, so they have no lock.
 */
#include "ImageLoaderDelegate.h"

#include <QImageReader>
#include <QPainter>
#include <QPointer>

namespace {

// Cache cost is counted in kilobytes of pixels.
const int CACHE_KILOBYTES = 64 * 1024;

// A 256 x 256 image at 4 bytes a pixel costs 256, so 256 of them fill the cache. The minimum of 1
// makes tiny and null images count too.
int costOf(const QImage& image)
{
    return qMax(1, int(image.sizeInBytes() / 1024));
}

QImage readThumbnail(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while decoding avoids holding the full picture: 1024 x 512 is read as 256 x 128.
    // Smaller images keep their size.
    if (size.isValid() && (size.width() > ImageLoaderDelegate::THUMBNAIL_SIZE || size.height() > ImageLoaderDelegate::THUMBNAIL_SIZE))
        reader.setScaledSize(size.scaled(ImageLoaderDelegate::THUMBNAIL_SIZE, ImageLoaderDelegate::THUMBNAIL_SIZE,
                                         Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

ImageLoaderDelegate::ImageLoaderDelegate(QObject* parent) : QObject(parent), mCache(CACHE_KILOBYTES)
{
    mPool.setMaxThreadCount(2);
}

ImageLoaderDelegate::~ImageLoaderDelegate()
{
    // A load finishing now posts to this object; QObject's destructor drops such events.
    mPool.waitForDone();
}

bool ImageLoaderDelegate::isLoaded(const QString& path) const
{
    return mCache.contains(path);
}

void ImageLoaderDelegate::paint(QPainter* painter, const QString& path, const QRect& rect)
{
    if (!painter || path.isEmpty() || rect.isEmpty())
        return;
    if (const QImage* image = mCache.object(path)) {
        // A null image records a failed read, so the file is not tried again at each paint while
        // the entry stays cached.
        if (image->isNull())
            return;
        QRect target(QPoint(0, 0), image->size().scaled(rect.size(), Qt::KeepAspectRatio));
        target.moveCenter(rect.center());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, *image);
        painter->restore();
        return;
    }
    if (mPending.contains(path))
        return;
    mPending.insert(path);
    QPointer<ImageLoaderDelegate> self(this);
    mPool.start([self, path] {
        const QImage image = readThumbnail(path);
        if (self)
            QMetaObject::invokeMethod(self, [self, path, image] {
                if (self)
                    self->onLoaded(path, image);
            }, Qt::QueuedConnection);
    });
}

void ImageLoaderDelegate::onLoaded(const QString& path, const QImage& image)
{
    mPending.remove(path);
    mCache.insert(path, new QImage(image), costOf(image));
    emit requestRepaintItem(path);
}
