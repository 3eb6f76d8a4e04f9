/*
 * Draws a rounded chip with a default marker, a name and a remove button. Both constructors go
 * through init(), which builds the children and ends in the normal, non-default look. Clicking the
 * marker only emits a request with the chip's data; the look changes when the owner calls
 * setDefaultCategory(), which recolours the chip and schedules a repaint.
 */
#include "CategoryDisplayWidgetItem.h"

#include "Button.h"
#include "ColorUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

CategoryDisplayWidgetItem::CategoryDisplayWidgetItem(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    init();
    setText(text);
}

CategoryDisplayWidgetItem::CategoryDisplayWidgetItem(QWidget* parent)
    : QWidget(parent)
{
    init();
}

void CategoryDisplayWidgetItem::init()
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);

    mButtonDefault = new Button(this);
    mButtonDefault->setObjectName(QStringLiteral("bt_default_category"));
    mButtonDefault->setFixedSize(16, 16);
    mButtonDefault->setIconSize(QSize(15, 15));
    mButtonDefault->setCursor(Qt::PointingHandCursor);
    connect(mButtonDefault, &QAbstractButton::clicked, this, &CategoryDisplayWidgetItem::onPutDefaultCategory);
    layout->addWidget(mButtonDefault);

    mLabel = new QLabel(this);
    // Keeps the label from reading a name as rich text: a category called "<b>A</b>" appears with
    // its tags.
    mLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(mLabel);

    mButtonRemove = new Button(this);
    mButtonRemove->setObjectName(QStringLiteral("bt_remove_category"));
    mButtonRemove->setFixedSize(16, 16);
    ButtonStyle removeStyle;
    removeStyle.mIconPath = QStringLiteral(":/widgetkit/item_view/remove_icon.png");
    removeStyle.mColorText = Qt::black;
    removeStyle.mColorBackground = Qt::transparent;
    removeStyle.mPaddingHorizontal = 0;
    removeStyle.mPaddingVertical = 0;
    mButtonRemove->applyStyle(removeStyle);
    mButtonRemove->setIconSize(QSize(10, 10));
    mButtonRemove->setCursor(Qt::PointingHandCursor);
    connect(mButtonRemove, &QAbstractButton::clicked, this, &CategoryDisplayWidgetItem::onRemove);
    layout->addWidget(mButtonRemove);

    // Comes last because it uses mButtonDefault; it also gives the chip its first colours.
    setDefaultCategory(false);
}

void CategoryDisplayWidgetItem::setText(const QString& text)
{
    mText = text;
    mLabel->setText(text);
}

void CategoryDisplayWidgetItem::setData(const QVariant& data)
{
    mData = data;
}

void CategoryDisplayWidgetItem::setDefaultCategory(bool isDefault)
{
    mIsDefault = isDefault;
    // The default chip has no hint, since there is nothing left to set by clicking its marker.
    mButtonDefault->setToolTip(isDefault ? QString() : tr("Set default category"));
    updateColorsItem();
}

void CategoryDisplayWidgetItem::updateColorsItem()
{
    ButtonStyle markerStyle;
    if (mIsDefault) {
        mColorBg = ColorUtils::bootstrapColorBackground(1);
        // A factor of 200 halves the brightness, so the border is a darker shade of the same
        // background colour.
        mColorBorder = mColorBg.darker(200);
        markerStyle.mIconPath = QStringLiteral(":/category/icon_item_default.png");
    } else {
        mColorBg = QColor(QStringLiteral("#eff1f2"));
        mColorBorder = QColor(QStringLiteral("#a1a1a1"));
        markerStyle.mIconPath = QStringLiteral(":/category/icon_item_normal.png");
    }
    markerStyle.mColorBackground = Qt::transparent;
    markerStyle.mColorText = ColorUtils::bootstrapColorText(1);
    markerStyle.mPaddingHorizontal = 0;
    markerStyle.mPaddingVertical = 0;
    // The style is applied again on each change because the marker's icon depends on the state;
    // the chip's own colours take effect in paintEvent().
    mButtonDefault->applyStyle(markerStyle);
    update();
}

void CategoryDisplayWidgetItem::onPutDefaultCategory()
{
    // mIsDefault is left alone here, so the owner can take the mark off the previous chip and set
    // this one in the same pass.
    emit requestPutDefault(mData);
}

void CategoryDisplayWidgetItem::onRemove()
{
    if (mRemoved)
        return;
    mRemoved = true;
    emit requestRemove(mData);
    emit requestRemove();
    deleteLater();
}

void CategoryDisplayWidgetItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the painter's scale.
    painter.setPen(QPen(mColorBorder, 0));
    painter.setBrush(mColorBg);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 5, 5);
}
