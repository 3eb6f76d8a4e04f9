/*
 * Arranges items in lines that wrap at the available width. doLayout() does all the placing, and
 * heightForWidth() runs the same pass without moving anything, so the measured height matches the
 * placed one. The layout owns its items, though not the widgets in them, and hands an item over in
 * takeAt().
 */
#include "FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , mHorizontalSpacing(horizontalSpacing)
    , mVerticalSpacing(verticalSpacing)
{
}

// For a layout that gets its parent later; until then smartSpacing() has nothing to ask and
// answers -1.
FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing)
    : mHorizontalSpacing(horizontalSpacing)
    , mVerticalSpacing(verticalSpacing)
{
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int FlowLayout::horizontalSpacing() const
{
    return mHorizontalSpacing >= 0 ? mHorizontalSpacing : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return mVerticalSpacing >= 0 ? mVerticalSpacing : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    mItems.append(item);
}

int FlowLayout::count() const
{
    return mItems.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, as Qt expects when it walks a layout until
    // itemAt() returns null.
    return mItems.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The largest single item counts, not the sum, so the layout can be narrowed until each line
    // holds one item.
    for (const QLayoutItem* item : mItems)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : mItems) {
        // Hidden widgets are skipped with their spacing, so they leave no gap.
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + horizontalSpacing();
        // Wraps, unless the item is the first of its line.
        if (nextX - horizontalSpacing() > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + verticalSpacing();
            nextX = x + hint.width() + horizontalSpacing();
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // The top margin is already in y through area; subtracting rect.y() makes the result
    // independent of the position.
    return y + lineHeight - rect.y() + margins.bottom();
}

int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject* parentObject = parent();
    if (!parentObject)
        return -1;
    // A layout's parent is either a widget or another layout, which makes the cast below valid.
    if (parentObject->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(parentObject);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(parentObject)->spacing();
}
