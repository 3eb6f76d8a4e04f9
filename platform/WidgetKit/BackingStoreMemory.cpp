#include "BackingStoreMemory.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

bool BackingStoreMemory::prepare(QWidget* window)
{
    QBackingStore* store = window && window->isWindow() ? window->backingStore() : nullptr;
    if (!store)
        return false;
    // The size the first paint gives it: that paint then finds it made.
    if (store->size() != window->size())
        store->resize(window->size());
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    return image && populate(*image);
}

bool BackingStoreMemory::populate(const QImage& image)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (image.isNull())
        return false;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr start = reinterpret_cast<quintptr>(image.constBits());
    // Whole pages only: a page the image shares with other data is faulted in as before.
    const quintptr begin = (start + page - 1) & ~(page - 1);
    const quintptr end = (start + quintptr(image.sizeInBytes())) & ~(page - 1);
    // Writable and present without being written: the pixels stay as they are.
    return end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
    Q_UNUSED(image);
    return false;
#endif
}
