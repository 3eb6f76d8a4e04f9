#pragma once
// The memory a window is painted into, made present before its first paint. The window system's
// backing store of a new window is fresh memory (on X11, shared with the server): its first paint
// writes every page of it, and the kernel then takes one page fault per page (390 for the project
// manager, a few microseconds each, far more under a hypervisor). Asked for all at once, the pages
// come in one system call. What is painted is the same; where the kernel can't populate memory,
// nothing is done.
//     void MyDialog::showEvent(QShowEvent* event)
//     {
//         QDialog::showEvent(event);
//         BackingStoreMemory::prepare(this);
//     }
class QImage;
class QWidget;

class BackingStoreMemory
{
public:
    // Sizes the backing store of window (a top-level widget being shown) to the window, as its
    // first paint would, and makes its memory present. False when it has none or isn't an image.
    static bool prepare(QWidget* window);
    // Makes the pixels of image present, keeping them. False when the kernel did not.
    static bool populate(const QImage& image);
};
