/*
 * Lays remove, rename and open buttons over a list entry and carries out what they ask. Hovering
 * shows the first two, while the open button follows the selection. Opening and removing are
 * reported by signals that carry the project path, whereas a rename is done here, on disk first,
 * then in the item and the settings. mItem becomes null once the entry is removed, so the code
 * tests it before use.
 */
#include "ListWidgetRemovableItem.h"

#include "Button.h"
#include "EditProjectNameDialog.h"
#include "ListProjectDelegate.h"
#include "ListWithRemovableItemWidget.h"
#include "MessageBoxDravo.h"
#include "ProjectManagerDialog.h"
#include "UserApplicationSettings.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QListWidgetItem>
#include <QMenu>
#include <QPainter>

namespace {

// Small icon buttons: the icon fills the button, without the style's padding.
void setIconButtonLook(Button* button, const QString& icon, const QSize& iconSize, const ButtonStyle& style)
{
    button->applyStyle(style);
    // Appended to the current style sheet, because setting the padding rule alone would replace
    // the whole sheet.
    button->setStyleSheet(button->styleSheet() + QStringLiteral(" Button { padding: 0px; }"));
    button->setIcon(QIcon(icon));
    button->setIconSize(iconSize);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps clicks and the Tab key from moving the keyboard focus onto the button.
    button->setFocusPolicy(Qt::NoFocus);
}

} // namespace

ListWidgetRemovableItem::ListWidgetRemovableItem(QListWidgetItem* item)
    : QWidget(nullptr)
    , mItem(item)
    , mOvered(false)
{
    // Makes Qt repaint the widget when the mouse enters or leaves, so paintEvent() can draw or
    // clear the hover look without an update() call.
    setAttribute(Qt::WA_Hover, true);

    ButtonStyle small;
    small.mColorText = Qt::black;
    small.mColorBackground = Qt::transparent;

    mButtonRemove = new Button(this);
    mButtonRemove->setFixedSize(16, 16);
    setIconButtonLook(mButtonRemove, QStringLiteral(":/widgetkit/item_view/remove_icon.png"), QSize(10, 10), small);
    connect(mButtonRemove, &Button::clicked, this, &ListWidgetRemovableItem::onRemoveItem);
    mButtonRemove->hide();

    mButtonRename = new Button(this);
    mButtonRename->setFixedSize(16, 16);
    setIconButtonLook(mButtonRename, QStringLiteral(":/widgetkit/item_view/rename_icon.png"), QSize(10, 10), small);
    connect(mButtonRename, &Button::clicked, this, &ListWidgetRemovableItem::onEditNameItem);
    mButtonRename->hide();

    ButtonStyle open;
    open.mColorText = Qt::white;
    open.mColorBackground = Qt::transparent;
    open.mColorBackgroundHover = QColor(QStringLiteral("#0b868f"));
    mButtonOpen = new Button(this);
    setIconButtonLook(mButtonOpen, QStringLiteral(":/project_manager/open_button.png"), QSize(25, 25), open);
    mButtonOpen->hide();
    connect(mButtonOpen, &Button::clicked, this, &ListWidgetRemovableItem::onClickOnItem);
    updateVisibilityOpenButton();
}

QString ListWidgetRemovableItem::itemData() const
{
    return mItem ? mItem->data(ListWithRemovableItemWidget::ROLE_DATA).toString() : QString();
}

void ListWidgetRemovableItem::updateVisibilityOpenButton()
{
    // Nothing here watches the selection: this has to be called, directly or through
    // activeButtons(), after it changes.
    if (mButtonOpen)
        mButtonOpen->setVisible(mItem && mItem->listWidget() && mItem->isSelected());
}

void ListWidgetRemovableItem::activeButtons(bool on)
{
    // Remove and rename also need the mouse over the entry; the open button depends on the
    // selection alone, whatever `on` says.
    const bool show = on && mOvered;
    if (mButtonRemove)
        mButtonRemove->setVisible(show);
    if (mButtonRename)
        mButtonRename->setVisible(show);
    updateVisibilityOpenButton();
}

void ListWidgetRemovableItem::onClickOnItem()
{
    emit itemButtonClicked(itemData());
}

void ListWidgetRemovableItem::onRemoveItem()
{
    if (!mItem)
        return;
    // Only an explicit Yes removes: Escape or closing the box keeps the entry.
    if (MessageBoxDravo::question(this, QString(), tr("Confirm remove recent projet entry ?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Tested again, as mItem may have become null while the box was open.
    if (!mItem)
        return;

    // A slot connected to itemRemoved may delete this widget. The guard then reads null, and no
    // member may be touched after that.
    QPointer<ListWidgetRemovableItem> self(this);
    QListWidgetItem* item = mItem;
    // Sent while the item still exists, because itemData() reads the path from it.
    emit itemRemoved(itemData());
    if (!self)
        return;
    // Cleared before the item is deleted, so that a later paint or button update can't reach it.
    mItem = nullptr;
    if (QListWidget* list = item->listWidget())
        list->setItemWidget(item, nullptr);
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
    hide();
    // Deferred, because the button click or menu action that led here is still being handled.
    deleteLater();
}

void ListWidgetRemovableItem::onEditNameItem()
{
    if (!mItem)
        return;
    const QString path = itemData();
    QString name;
    QString parentFolder;
    if (!ProjectManagerDialog::extractProjectNameFromFolder(path, name, parentFolder))
        return;

    EditProjectNameDialog dialog(this, name);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString newName = dialog.newName();
    // Both names are taken relative to parentFolder, so the project stays in the same parent. On
    // failure the item and the settings keep the old path.
    if (!QDir(parentFolder).rename(name, newName)) {
        MessageBoxDravo::warning(this, QString(), tr("Can't rename project to %1").arg(newName), QMessageBox::Ok);
        return;
    }
    // Relies on parentFolder ending with "/": "/shops/" and "new" give "/shops/new/", with the
    // closing slash project paths need.
    const QString newPath = parentFolder + newName + QLatin1Char('/');
    if (mItem) {
        mItem->setData(ListWithRemovableItemWidget::ROLE_DATA, newPath);
        mItem->setData(Qt::ToolTipRole, newPath);
    }
    // Done even when the item is gone, since the folder on disk already has its new name.
    UserApplicationSettings::settings()->renameProject(path, newPath);
}

void ListWidgetRemovableItem::enterEvent(QEvent* event)
{
    mOvered = true;
    if (mButtonRemove)
        mButtonRemove->show();
    if (mButtonRename)
        mButtonRename->show();
    QWidget::enterEvent(event);
}

void ListWidgetRemovableItem::leaveEvent(QEvent* event)
{
    mOvered = false;
    if (mButtonRemove)
        mButtonRemove->hide();
    if (mButtonRename)
        mButtonRename->hide();
    QWidget::leaveEvent(event);
}

void ListWidgetRemovableItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    const bool selected = mItem && mItem->isSelected();
    QColor fill(Qt::transparent);
    // A selected entry gets no tint, which would otherwise cover the selection colour painted by
    // the delegate.
    if (mOvered && !selected) {
        fill = QColor(Qt::yellow);
        fill.setAlphaF(0.1);
    }
    painter.fillRect(area, fill);
    if (mOvered) {
        QColor disc(Qt::white);
        disc.setAlphaF(0.6);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        // Each disc fills its button's 16 x 16 area and lies behind the icon, since child widgets
        // are painted after their parent.
        if (mButtonRemove)
            painter.drawEllipse(mButtonRemove->geometry());
        if (mButtonRename)
            painter.drawEllipse(mButtonRename->geometry());
    }
}

void ListWidgetRemovableItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In an entry of 400 x 60, remove goes to (379, 5) and rename to (379, 39), while open covers
    // the left strip of 40 x 60.
    const int w = width();
    const int h = height();
    if (mButtonRemove)
        mButtonRemove->move(w - 5 - mButtonRemove->width(), 5);
    if (mButtonRename)
        mButtonRename->move(w - 5 - mButtonRename->width(), h - 5 - mButtonRename->height());
    if (mButtonOpen)
        mButtonOpen->setGeometry(0, 0, ListProjectDelegate::WIDTH_BUTTON, h);
}

void ListWidgetRemovableItem::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    // Uses the same slots as the hover buttons, so the confirmation and the name checks apply here
    // too.
    menu.addAction(tr("Remove project name from list"), this, &ListWidgetRemovableItem::onRemoveItem);
    menu.addAction(tr("Edit project name"), this, &ListWidgetRemovableItem::onEditNameItem);
    menu.exec(event->globalPos());
}
