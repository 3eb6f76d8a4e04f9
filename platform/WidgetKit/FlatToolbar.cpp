/*
 * Builds a button bar from a row widget inside a scroll area. Added items go into the row's
 * layout; a change there reaches the bar through the event filter, which makes the parent layout
 * ask minimumSizeHint() again. Whether the row overflows is read from the horizontal scroll bar,
 * whose range changes drive updateHeight(). The height is managed only once setBarHeight() has
 * been called.
 */
#include "FlatToolbar.h"

#include "Button.h"

#include <QFrame>
#include <QEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

FlatToolbar::FlatToolbar(QWidget* parent)
    : QWidget(parent), mScroll(new QScrollArea(this)), mRow(new QWidget), mLayout(new QHBoxLayout(mRow))
{
    mLayout->setContentsMargins(5, 0, 5, 0);
    mLayout->setSpacing(2);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#f4f4f4")));
    setPalette(palette);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setWidgetResizable(true);
    mScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mScroll->viewport()->setAutoFillBackground(false);
    mRow->setAutoFillBackground(false);
    // The scroll area takes ownership of the row, which was created without a parent.
    mScroll->setWidget(mRow);
    outer->addWidget(mScroll);
    // The range changes when the row starts or stops overflowing, which is when the bar must grow
    // or shrink by the scroll bar's height.
    connect(mScroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &FlatToolbar::updateHeight);
    mRow->installEventFilter(this);
}

bool FlatToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // The row's buttons changed: so may the width the bar asks for.
    if (watched == mRow && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void FlatToolbar::setBarHeight(int height)
{
    mBarHeight = height;
    mRow->setFixedHeight(height);
    updateHeight();
}

QSize FlatToolbar::minimumSizeHint() const
{
    // Room left for the bar on its screen once the window's frame and the margins around the bar
    // are counted.
    constexpr int aroundTheBar = 64;
    QSize hint = QWidget::minimumSizeHint();
    // On a screen 1366 wide the limit is 1366 - 64 = 1302: a row of 900 asks for 900, a row of
    // 1500 asks for 1302 and scrolls.
    int room = mRow->sizeHint().width();
    if (const QScreen* shown = screen())
        room = qMin(room, shown->availableGeometry().width() - aroundTheBar);
    hint.setWidth(qMax(hint.width(), room));
    return hint;
}

void FlatToolbar::updateHeight()
{
    // -1 means no height was set yet; range changes can arrive before that and must not fix a
    // height.
    if (mBarHeight < 0)
        return;
    const QScrollBar* bar = mScroll->horizontalScrollBar();
    // A maximum above 0 means the row is wider than the viewport. The extra height keeps the
    // scroll bar from covering the buttons: 40 plus a bar of 17 gives 57.
    setFixedHeight(mBarHeight + (bar->maximum() > 0 ? bar->sizeHint().height() : 0));
}

Button* FlatToolbar::addButton(const QString& text, const QString& iconPath)
{
    auto* button = new Button(text, mRow);
    ButtonStyle style;
    style.mIconPath = iconPath;
    style.mColorText = QColor(QStringLiteral("#333333"));
    style.mColorBackground = Qt::transparent;
    style.mColorBackgroundHover = QColor(0, 0, 0, 20);
    style.mColorBackgroundPressed = QColor(0, 0, 0, 45);
    style.mFontPixelSize = 13;
    button->applyStyle(style);
    button->setCursor(Qt::PointingHandCursor);
    // In a dialog, Enter in a field must not press a toolbar button.
    button->setAutoDefault(false);
    mLayout->addWidget(button);
    return button;
}

Button* FlatToolbar::addCheckableButton(const QString& text, const QString& iconPath)
{
    Button* button = addButton(text, iconPath);
    button->setCheckable(true);
    return button;
}

void FlatToolbar::addWidget(QWidget* widget)
{
    // The layout reparents the widget to the row, which then owns it.
    mLayout->addWidget(widget);
}

QWidget* FlatToolbar::addSeparator()
{
    auto* line = new QFrame(mRow);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedWidth(1);
    QPalette palette = line->palette();
    // A plain frame line is drawn in the WindowText colour, so the palette sets its tint.
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 40));
    line->setPalette(palette);
    mLayout->addWidget(line);
    return line;
}

void FlatToolbar::addStretch(int stretch)
{
    mLayout->addStretch(stretch);
}

void FlatToolbar::addSpacing(int size)
{
    mLayout->addSpacing(size);
}
