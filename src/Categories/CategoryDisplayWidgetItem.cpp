#include "CategoryDisplayWidgetItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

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

    mButtonDefault = new QToolButton(this);
    mButtonDefault->setObjectName(QStringLiteral("bt_default_category"));
    mButtonDefault->setFixedSize(16, 16);
    mButtonDefault->setAutoRaise(true);
    mButtonDefault->setCursor(Qt::PointingHandCursor);
    connect(mButtonDefault, &QToolButton::clicked, this, &CategoryDisplayWidgetItem::onPutDefaultCategory);
    layout->addWidget(mButtonDefault);

    mLabel = new QLabel(this);
    layout->addWidget(mLabel);

    mButtonRemove = new QToolButton(this);
    mButtonRemove->setObjectName(QStringLiteral("bt_remove_category"));
    mButtonRemove->setFixedSize(16, 16);
    mButtonRemove->setAutoRaise(true);
    mButtonRemove->setText(QStringLiteral("\u00d7"));
    mButtonRemove->setCursor(Qt::PointingHandCursor);
    connect(mButtonRemove, &QToolButton::clicked, this, &CategoryDisplayWidgetItem::onRemove);
    layout->addWidget(mButtonRemove);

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
    mButtonDefault->setToolTip(isDefault ? QString() : tr("Set default category"));
    updateColorsItem();
}

void CategoryDisplayWidgetItem::updateColorsItem()
{
    if (mIsDefault) {
        mColorBg = QColor(QStringLiteral("#dff0d8"));
        mColorBorder = mColorBg.darker(200);
        mButtonDefault->setText(QStringLiteral("\u2605"));
    } else {
        mColorBg = QColor(QStringLiteral("#eff1f2"));
        mColorBorder = QColor(QStringLiteral("#a1a1a1"));
        mButtonDefault->setText(QStringLiteral("\u2606"));
    }
    update();
}

void CategoryDisplayWidgetItem::onPutDefaultCategory()
{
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
    painter.setPen(QPen(mColorBorder, 0));
    painter.setBrush(mColorBg);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 5, 5);
}
