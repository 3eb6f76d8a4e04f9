/*
 * Keeps the offered images and an ordered selection of their keys, and uses the first selected
 * image as the button's icon. A click runs the dialog; a confirmed answer is merged into the
 * earlier order and goes through setSelection(), which filters it, updates the icon and emits
 * selectionChanged(). Images must be added before they are selected, since unknown keys are
 * dropped.
 */
#include "ButtonMoveableIconSelector.h"

#include "MoveableIconSelectorDialog.h"

#include <QPixmap>

ButtonMoveableIconSelector::ButtonMoveableIconSelector(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ButtonMoveableIconSelector::chooseImages);
    updateLook();
}

void ButtonMoveableIconSelector::addItem(const QString& key, const QString& imagePath)
{
    if (keys().contains(key))
        return;
    mItems.append(qMakePair(key, imagePath));
    updateLook();
}

void ButtonMoveableIconSelector::clearItems()
{
    mItems.clear();
    // Done after the items are gone, so a listener of selectionChanged() already sees no keys; an
    // empty selection emits nothing.
    setSelection({});
    updateLook();
}

QStringList ButtonMoveableIconSelector::keys() const
{
    QStringList list;
    for (const auto& item : mItems)
        list << item.first;
    return list;
}

QString ButtonMoveableIconSelector::imagePath(const QString& key) const
{
    for (const auto& item : mItems) {
        if (item.first == key)
            return item.second;
    }
    return QString();
}

void ButtonMoveableIconSelector::setSelection(const QStringList& keys)
{
    const QStringList known = this->keys();
    QStringList selection;
    for (const QString& key : keys) {
        if (known.contains(key) && !selection.contains(key))
            selection << key;
    }
    // Order counts here: going from (1, 2) to (2, 1) is a change, because another image comes
    // first.
    if (selection == mSelection)
        return;
    mSelection = selection;
    updateLook();
    emit selectionChanged();
}

void ButtonMoveableIconSelector::enabledDisplayMarker(const QString& text)
{
    mMarker = text;
    updateLook();
}

// Keys still ticked keep their earlier order and new ones follow in view order: previous (3, 1)
// with ticked (1, 2, 3) gives (3, 1, 2). The first image thus stays first until it is unticked.
QStringList ButtonMoveableIconSelector::mergeTicked(const QStringList& previous, const QStringList& tickedInViewOrder)
{
    QStringList merged;
    for (const QString& key : previous) {
        if (tickedInViewOrder.contains(key))
            merged << key;
    }
    for (const QString& key : tickedInViewOrder) {
        if (!merged.contains(key))
            merged << key;
    }
    return merged;
}

bool ButtonMoveableIconSelector::chooseImages()
{
    MoveableIconSelectorDialog dialog(this);
    for (const auto& item : qAsConst(mItems))
        dialog.addItem(item.first, item.second);
    dialog.setTickedKeys(mSelection);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setSelection(mergeTicked(mSelection, dialog.tickedKeys()));
    return true;
}

void ButtonMoveableIconSelector::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    updateLook();
}

void ButtonMoveableIconSelector::updateLook()
{
    const QString main = mSelection.isEmpty() ? QString() : imagePath(mSelection.first());
    const QPixmap image(main);
    setIcon(image.isNull() ? QIcon() : QIcon(image));
    // The icon size depends on the button's size, which is why resizeEvent() calls this method;
    // under 16 pixels it stops at 0 instead of going negative.
    setIconSize(QSize(qMax(0, width() - 16), qMax(0, height() - 16)));
    setToolTip(mSelection.isEmpty() ? QString() : mMarker);
}
