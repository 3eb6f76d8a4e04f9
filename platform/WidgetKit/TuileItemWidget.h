#pragma once
// One tile of a TuileBoardWidget: a coloured square button with an icon, a label and, when its
// definition gives one, a custom face widget. clicked() calls the definition's slot.
//
// The label stands at the bottom left and wraps at word ends; the icon stands in the middle
// of the room above the label, or, when that room is too low (a one-row tile), on the right
// beside the label. Neither covers the other.

#include "GridButtonDef.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

class QLabel;

class TuileItemWidget : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TuileItemWidget(const GridButtonDef& definition, QWidget* parent = nullptr);

    const GridButtonDef& definition() const { return mDefinition; }
    QString identifier() const { return mDefinition.identifier(); }
    QString label() const { return mLabel; }
    void setLabel(const QString& label);
    QString iconPath() const { return mIconPath; }
    void updateIcon(const QString& iconPath);
    void setFontFamily(const QString& family);

    // The widget that shows the label, and where the icon is drawn (empty without icon), in
    // the tile's coordinates.
    QLabel* labelWidget() const { return mLabelWidget; }
    QRect iconRect() const { return mIconRect; }

    // Pixel size of the label's font.
    static const int LABEL_PIXEL_SIZE = 15;

signals:
    // The pointer entered (true) or left the tile.
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Places the label, the custom face and the icon for the tile's size.
    void layoutContent();

    GridButtonDef mDefinition;
    QString mLabel;
    QString mIconPath;
    QPixmap mIcon;
    QRect mIconRect;
    QLabel* mLabelWidget;
    bool mHovered = false;
};
