/*
 * Draws category rows through the widget's style, after replacing an empty text by a placeholder
 * in a warning colour. The selection colours don't come from the painting but from the view's
 * palette, so a view needs both initCustomTreeWidget() and this delegate set on it.
 */
#include "CategoryViewItemDelegate.h"

#include "ColorUtils.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

CategoryViewItemDelegate::CategoryViewItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CategoryViewItemDelegate::initCustomTreeWidget(QTreeView* view)
{
    QPalette palette = view->palette();
    // Only the colour group current at the time of the call is changed.
    const QPalette::ColorGroup group = palette.currentColorGroup();
    palette.setColor(group, QPalette::Highlight, Qt::white);
    for (QPalette::ColorRole role : {QPalette::HighlightedText, QPalette::WindowText, QPalette::Button, QPalette::Light,
                                     QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::Text,
                                     QPalette::ButtonText})
        palette.setColor(group, role, Qt::black);
    view->setPalette(palette);
}

void CategoryViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // Works on a copy because `option` is const and initStyleOption() fills in the text of the
    // index.
    QStyleOptionViewItem itemOption(option);
    initStyleOption(&itemOption, index);
    if (itemOption.text.isEmpty()) {
        itemOption.text = tr("Unlabelled item");
        const QColor warning = ColorUtils::bootstrapColorText(2);
        // Set for the three groups, so the warning colour holds whether the view is active,
        // inactive or disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            itemOption.palette.setColor(group, QPalette::Text, warning);
    }
    const QWidget* widget = itemOption.widget;
    // An option may come without a widget; the application's style then draws the row.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &itemOption, painter, widget);
}
