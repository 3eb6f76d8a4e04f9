/*
 * Covers a window with a veil and leads the user through slides, leaving a soft-edged hole over
 * the current targets with a bubble beside it. start() checks the marker file, re-parents the
 * overlay and shows it after a delay. Buttons and the keys caught by eventFilter() then move
 * mIndex, followed by setCtrlWidgetPosition() and updateButtons(). setCtrlWidgetPosition() stores
 * mPosition and mRectBubble, which the bubble's painting reads, so it must run first. paintEvent()
 * draws the veil; the event filter draws the bubble. finish() writes the marker and schedules
 * deletion, so a finished show must not be used again.
 */
#include "HelpSlideShow.h"

#include "ui_HelpSlideShow.h"

#include <ButtonStyle.h>
#include <DrawUtils.h>
#include <FileUtils.h>
#include <LogUtils.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

// Shared by the shows of the whole process. While it is empty, folderGuidepost() is empty too and
// markers are neither written nor removed.
QString HelpSlideShow::mFolderSettings;
QStringList HelpSlideShow::mWindowOrdering;
// Tested in start(): switching help off does not close a show that is already visible.
bool HelpSlideShow::mEnabled = true;

namespace {

// Used twice: before the overlay first appears, and between a window resize and the new placement
// of the bubble.
const int DELAY_MS = 100;
// With BUBBLE_BORDER taken off both sides, the painted shape is 430 pixels wide, which leaves 15
// pixels on either side of a centred 400-pixel text.
const int BUBBLE_WIDTH = 450;
const int TEXT_WIDTH = 400;
// Unpainted border of the bubble widget, where the arrow stands.
const int BUBBLE_BORDER = 10;
// Exceeds the bubble's corner radius of 5, so the base of a shifted arrow sits on the straight
// part of the edge.
const int ARROW_SHIFT = 7;

ButtonStyle buttonStyle(const QColor& text, const QColor& background)
{
    ButtonStyle style;
    style.mColorText = text;
    style.mColorBackground = background;
    style.mColorBackgroundHover = background.darker(150);
    style.mFontPixelSize = 13;
    return style;
}

// Builds a rectangle whose right and bottom are inside it, as QRect's two-point constructor has
// it: corners(0, 0, 9, 9) is 10 by 10 pixels. The geometry code below counts on this.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

HelpSlideShow::HelpSlideShow(QWidget* window, const QString& key)
    : QWidget(window),
      mForm(new Ui_HelpSlideShow),
      mWindow(window),
      mMargin(8),
      mIndex(0),
      mPosition(-1),
      mKey(key),
      mCloseOnClick(false)
{
    Q_ASSERT(window);
    mForm->setupUi(this);
    // An explicit hide keeps Qt from showing this child together with its window; the overlay
    // appears in delayed_start().
    hide();
    // Brings the window's resizes, mouse presses and key releases to eventFilter(); finish() takes
    // the filter off again.
    mWindow->installEventFilter(this);

    mColorBubble = QColor(Qt::white).darker(102);
    mColorVeil = QColor(Qt::black);
    mColorVeil.setAlphaF(0.5);
    mMargin = 8;
    // This filter also paints the bubble: its background is drawn when ctrlWidget receives a paint
    // event.
    mForm->ctrlWidget->installEventFilter(this);

    const ButtonStyle neutral = buttonStyle(Qt::black, Qt::lightGray);
    const ButtonStyle green = buttonStyle(Qt::white, QColor("#4eb67a"));
    mForm->bt_previous->applyStyle(neutral);
    mForm->bt_close->applyStyle(neutral);
    mForm->bt_next->applyStyle(green);
    for (Button* button : {mForm->bt_previous, mForm->bt_close, mForm->bt_next})
        button->setMinimumWidth(40);

    connect(mForm->bt_next, &QAbstractButton::clicked, this, &HelpSlideShow::next);
    connect(mForm->bt_previous, &QAbstractButton::clicked, this, &HelpSlideShow::previous);
    // The lambda drops the checked flag of clicked(). Connected directly, finish() would take that
    // flag, false for a plain button, as b_save and write no marker.
    connect(mForm->bt_close, &QAbstractButton::clicked, this, [this] { finish(true); });
    updateButtons();
}

HelpSlideShow::~HelpSlideShow()
{
    // Frees just the struct of pointers; the widgets set up by setupUi() are children of this
    // overlay and go with it.
    delete mForm;
}

void HelpSlideShow::add(const HelpSlide& slide)
{
    mSlides << slide;
}

HelpSlideShow& HelpSlideShow::operator<<(const HelpSlide& slide)
{
    add(slide);
    return *this;
}

void HelpSlideShow::addSlideList(const QList<HelpSlide>& slides)
{
    mSlides << slides;
}

// mIndex counts in this filtered list, not in mSlides: with three slides of which the second has
// no text, the count is 2 and index 1 is the third slide added.
QList<HelpSlide> HelpSlideShow::slideList() const
{
    QList<HelpSlide> slides;
    for (const HelpSlide& slide : mSlides) {
        if (!slide.text().isEmpty())
            slides << slide;
    }
    return slides;
}

void HelpSlideShow::setEnabledCloseOnClick(bool enabled)
{
    mCloseOnClick = enabled;
}

// Derives the buttons from mIndex and the slide count, so it has to follow a change of either.
// With three slides, index 0 offers Close and Next, index 1 adds Previous, and index 2 offers
// Previous and Finish.
void HelpSlideShow::updateButtons()
{
    mForm->bt_previous->setText(QString(QChar(0x2190)) + QStringLiteral(" ") + tr("Previous"));
    mForm->bt_close->setText(tr("Close"));

    const int count = slideList().count();
    if (count < 2) {
        // The next button can serve as Close because next() finishes the show when no slide
        // follows.
        mForm->bt_next->setText(tr("Close"));
        mForm->bt_next->show();
        mForm->bt_close->hide();
        mForm->bt_previous->hide();
    } else if (mIndex >= count - 1) {
        mForm->bt_next->setText(tr("Finish"));
        mForm->bt_close->hide();
        mForm->bt_previous->setVisible(mIndex >= 1);
    } else {
        mForm->bt_next->setText(tr("Next") + QStringLiteral(" ") + QString(QChar(0x2192)));
        mForm->bt_close->show();
        mForm->bt_previous->setVisible(mIndex >= 1);
    }
}

void HelpSlideShow::fixhelpBgSize()
{
    setFixedSize(mWindow->size());
}

void HelpSlideShow::setFolderSettings(const QString& folder)
{
    mFolderSettings = folder;
}

void HelpSlideShow::setKeyWindowOrdering(const QStringList& ordering)
{
    mWindowOrdering = ordering;
}

void HelpSlideShow::setHelpEnabled(bool enabled)
{
    mEnabled = enabled;
}

// An empty result means that no settings folder is known; callers test for it before building a
// path, so that they do not touch a relative one.
QString HelpSlideShow::folderGuidepost()
{
    if (mFolderSettings.isEmpty())
        return QString();
    return mFolderSettings + QStringLiteral("guidepost_Help/");
}

void HelpSlideShow::reset()
{
    const QString folder = folderGuidepost();
    if (folder.isEmpty())
        return;
    FileUtils::old::removeDirectory(folder, true, nullptr, 1);
}

bool HelpSlideShow::showHelpWindow()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isEnabled())
            continue;
        // findChild() searches recursively, so a show on a nested widget is found as well. With
        // several candidate windows, the order of Qt's list decides.
        HelpSlideShow* show = window->findChild<HelpSlideShow*>();
        if (!show)
            continue;
        LOG_STREAM_SRC(1, "HelpSlideShow")
            << "showHelpWindow=" << window->metaObject()->className() << " "
            << show->parent()->metaObject()->className();
        // The markers go first, since start() returns at once while the show's marker says it was
        // seen.
        reset();
        show->start();
        return true;
    }
    return false;
}

QString HelpSlideShow::currentSettingFile() const
{
    const QString folder = folderGuidepost();
    if (folder.isEmpty())
        return QString();
    // Lower-casing makes keys that differ in case share one marker. resetWithOrdering() builds the
    // same name, so the two must change together.
    return folder + mKey.toLower();
}

bool HelpSlideShow::isActive() const
{
    // Without a key there is no marker to consult, so the show runs at every request.
    if (mKey.isEmpty())
        return true;
    QByteArray content = FileUtils::readFileContent(currentSettingFile(), false);
    // Only the text before the first zero byte counts; whatever follows it in the file is ignored.
    const int end = content.indexOf('\0');
    if (end >= 0)
        content.truncate(end);
    // Looks for the word anywhere and in any case, so "TRUE" followed by a line break also means
    // seen. Empty content leaves the show active.
    return !QString::fromUtf8(content).contains(QStringLiteral("true"), Qt::CaseInsensitive);
}

void HelpSlideShow::resetWithOrdering()
{
    const QString folder = folderGuidepost();
    if (folder.isEmpty())
        return;
    // A missing folder lists nothing; an existing one at least "." and "..".
    if (QDir(folder).entryInfoList(QDir::Dirs, QDir::Unsorted).isEmpty())
        return;
    // Turns true at this show's key and stays so. With the ordering a, b, c and the key B, the
    // markers of b and c are removed and that of a stays; a key not in the ordering removes
    // nothing.
    bool reached = false;
    for (const QString& key : qAsConst(mWindowOrdering)) {
        if (!reached && key.compare(mKey, Qt::CaseInsensitive) == 0)
            reached = true;
        if (reached)
            QFile::remove(folder + key.toLower());
    }
}

void HelpSlideShow::start()
{
    if (!mEnabled || !isActive())
        return;
    mIndex = 0;
    // Re-parenting puts the overlay above the window's other children.
    setParent(nullptr);
    // Changing the parent also hides a widget, so the overlay stays invisible until
    // delayed_start() shows it.
    setParent(mWindow);
    if (slideList().isEmpty()) {
        LOG_STREAM_SRC(4, "HelpSlideShow") << "HelpSlideShow is empty!!";
        return;
    }
    setCtrlWidgetPosition();
    updateButtons();
    // The timer is bound to this object, so the call is dropped if the show is destroyed during
    // the delay.
    QTimer::singleShot(DELAY_MS, this, &HelpSlideShow::delayed_start);
}

void HelpSlideShow::next()
{
    // Also true for an empty list or a single slide, where the first click ends the show and marks
    // it as seen.
    if (mIndex + 1 >= slideList().count()) {
        finish(true);
        return;
    }
    ++mIndex;
    setCtrlWidgetPosition();
    updateButtons();
}

void HelpSlideShow::previous()
{
    if (mIndex < 1)
        return;
    --mIndex;
    setCtrlWidgetPosition();
    updateButtons();
}

void HelpSlideShow::onChangeIndex()
{
    setCtrlWidgetPosition();
    updateButtons();
}

void HelpSlideShow::delayed_start()
{
    show();
    // Placed a second time because the window or the targets may have changed during the delay.
    setCtrlWidgetPosition();
}

void HelpSlideShow::finish(bool b_save)
{
    // Only a show with a key, in a known settings folder, is remembered as seen.
    if (b_save && !mKey.isEmpty() && !folderGuidepost().isEmpty())
        FileUtils::writeFileContent(currentSettingFile(), QByteArrayLiteral("true"), nullptr);
    hide();
    // The program makes a new show for every help request: a finished one stops watching the
    // window and goes, so that overlays do not pile up on it.
    mWindow->removeEventFilter(this);
    // Deletion waits for the event loop: finish() can be running inside a button's signal or
    // eventFilter(), which still use this object and its children.
    deleteLater();
}

// Sizes the overlay, fills the bubble with the current slide and picks its place. The bubble must
// have its final size before the candidates are computed, because computeGeometryHelpWindow()
// reads the size from ctrlWidget.
void HelpSlideShow::setCtrlWidgetPosition()
{
    // Overlay and window must have the same size: the slide's region is in window coordinates, and
    // rect() is the limit the bubble has to fit into.
    setFixedSize(mWindow->size());
    const QList<HelpSlide> slides = slideList();
    if (slides.isEmpty())
        return;
    // Works on a copy, so the reloaded text goes to the label without changing the stored slide.
    HelpSlide slide = slides.value(mIndex);
    slide.refreshText();

    // Widths are fixed before adjustSize(), which leaves the height to follow the text. The label
    // comes before its container, whose size depends on it.
    mForm->ctrlWidget->setFixedWidth(BUBBLE_WIDTH);
    mForm->desc->setFixedWidth(TEXT_WIDTH);
    mForm->desc->setText(slide.text());
    mForm->desc->adjustSize();
    mForm->ctrlWidget->adjustSize();

    if (slide.hasRegion()) {
        // The fallback when no position fits; part of the bubble then lies outside the overlay.
        mPosition = RightBottom;
        mRectBubble = computeGeometryHelpWindow(RightBottom);
        // The order of the enum is the order of preference, and the first position wholly inside
        // the overlay wins. With the box's left edge at 100, a bubble 450 wide would start at
        // -349, so the three left positions fail and RightTop is tried next.
        for (int position = LeftTop; position <= BelowCenter; ++position) {
            const QRect candidate = computeGeometryHelpWindow(SlidePosition(position));
            if (rect().contains(candidate)) {
                mPosition = position;
                mRectBubble = candidate;
                break;
            }
        }
    } else {
        // Matches no SlidePosition, so the bubble is centred and paintArrowHelpWindow() draws no
        // arrow.
        mPosition = -1;
        mRectBubble = mForm->ctrlWidget->geometry();
        mRectBubble.moveCenter(rect().center());
    }
    mForm->ctrlWidget->setGeometry(mRectBubble);
    // The holes move with the slide even when the bubble stays where it was, so the veil needs
    // repainting too.
    update();
}

QRect HelpSlideShow::computeGeometryHelpWindow(SlidePosition position) const
{
    const QRect current = mForm->ctrlWidget->geometry();
    const QList<HelpSlide> slides = slideList();
    if (slides.isEmpty() || position < LeftTop || position > BelowCenter)
        return current;
    const HelpSlide slide = slides.value(mIndex);
    if (!slide.hasRegion())
        return current;

    // The region is already grown by mMargin, so the bubble is set against the edge of the hole
    // and not against the target itself.
    const QRect box = slide.generateRegion(mWindow, mMargin).boundingRect();
    // One less than the width, to match corners(): a bubble 450 wide gives w = 449, and bx2 to bx2
    // + 449 is 450 pixels again.
    const int w = current.right() - current.left();
    const int h = current.bottom() - current.top();
    const int bx1 = box.left();
    const int by1 = box.top();
    const int bx2 = box.right();
    const int by2 = box.bottom();
    const int cx = (bx1 + bx2) / 2;
    const int cy = (by1 + by2) / 2;

    // The first word of a position is the side of the box, the second the edge or centre to line
    // up with. Centred cases add the full extent to the start rather than half to the centre,
    // which keeps odd values: h = 99 around cy = 200 runs from 151 to 250, still 100 rows.
    switch (position) {
    case LeftTop: return corners(bx1 - w, by1, bx1, by1 + h);
    case LeftCenter: return corners(bx1 - w, cy - h / 2, bx1, cy - h / 2 + h);
    case LeftBottom: return corners(bx1 - w, by2 - h, bx1, by2);
    case RightTop: return corners(bx2, by1, bx2 + w, by1 + h);
    case RightCenter: return corners(bx2, cy - h / 2, bx2 + w, cy - h / 2 + h);
    case RightBottom: return corners(bx2, by2 - h, bx2 + w, by2);
    case AboveLeft: return corners(bx1, by1 - h, bx1 + w, by1);
    case AboveRight: return corners(bx2 - w, by1 - h, bx2, by1);
    case AboveCenter: return corners(cx - w / 2, by1 - h, cx - w / 2 + w, by1);
    case BelowLeft: return corners(bx1, by2, bx1 + w, by2 + h);
    case BelowRight: return corners(bx2 - w, by2, bx2, by2 + h);
    case BelowCenter: return corners(cx - w / 2, by2, cx - w / 2 + w, by2 + h);
    }
    return current;
}

// Gives the arrow's 10 by 10 box on the side of rect that faces the target, hence on the right
// edge for the Left positions. The result is in the coordinates of rect, and the choice follows
// mPosition.
QRect HelpSlideShow::computeGeometryArrowHelpWindow(const QRect& rect) const
{
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    const int cx = (x1 + x2) / 2;
    const int cy = (y1 + y2) / 2;

    switch (mPosition) {
    case LeftTop: return corners(x2, y1, x2 + 9, y1 + 9);
    case LeftCenter: return corners(x2, cy - 4, x2 + 9, cy + 5);
    case LeftBottom: return corners(x2, y2 - 9, x2 + 9, y2);
    case RightTop: return corners(x1 - 9, y1, x1, y1 + 9);
    case RightCenter: return corners(x1 - 9, cy - 4, x1, cy + 5);
    case RightBottom: return corners(x1 - 9, y2 - 9, x1, y2);
    case AboveLeft: return corners(x1, y2, x1 + 9, y2 + 9);
    case AboveRight: return corners(x2 - 9, y2, x2, y2 + 9);
    case AboveCenter: return corners(cx - 4, y2, cx + 5, y2 + 9);
    case BelowLeft: return corners(x1, y1 - 9, x1 + 9, y1);
    case BelowRight: return corners(x2 - 9, y1 - 9, x2, y1);
    case BelowCenter: return corners(cx - 4, y1 - 9, cx + 5, y1);
    default: return corners(0, 0, 9, 9);
    }
}

void HelpSlideShow::paintBgHelpWindow(QPainter* painter)
{
    painter->save();
    // The painter works on ctrlWidget, so the shape starts at the widget's own origin, whereas
    // mRectBubble is in overlay coordinates.
    const QRectF bubble(BUBBLE_BORDER, BUBBLE_BORDER, mRectBubble.width() - 2 * BUBBLE_BORDER,
                        mRectBubble.height() - 2 * BUBBLE_BORDER);
    const QPainterPath path = DrawUtils::makePathRoundedShape(bubble, 5, 5, 5, 5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, QBrush(mColorBubble));
    // Shrunk to the painted shape, so the arrow falls into the border. A bubble from x = 0 to 449
    // has its shape end at 439, and a right-hand arrow covers 439 to 448.
    paintArrowHelpWindow(painter, mRectBubble.adjusted(BUBBLE_BORDER, BUBBLE_BORDER,
                                                       -BUBBLE_BORDER, -BUBBLE_BORDER));
    painter->restore();
}

void HelpSlideShow::paintArrowHelpWindow(QPainter* painter, QRect rect)
{
    // Converts from overlay to bubble coordinates; this holds because setCtrlWidgetPosition()
    // gives ctrlWidget the geometry kept in mRectBubble.
    QRect box = computeGeometryArrowHelpWindow(rect).translated(-mForm->ctrlWidget->pos());
    // Edge-aligned arrows keep clear of the bubble's rounded corner.
    switch (mPosition) {
    case LeftTop:
    case RightTop: box.translate(0, ARROW_SHIFT); break;
    case LeftBottom:
    case RightBottom: box.translate(0, -ARROW_SHIFT); break;
    case AboveLeft:
    case BelowLeft: box.translate(ARROW_SHIFT, 0); break;
    case AboveRight:
    case BelowRight: box.translate(-ARROW_SHIFT, 0); break;
    default: break;
    }
    const int ax1 = box.left();
    const int ay1 = box.top();
    const int ax2 = box.right();
    const int ay2 = box.bottom();

    QPainterPath path;
    // The base of the triangle lies on the bubble and the tip points at the target. For a Left
    // position with a box from 439 to 448, the base is at x = 439 and the tip at 447.
    switch (mPosition) {
    case LeftTop:
    case LeftCenter:
    case LeftBottom:
        path.moveTo(ax1, ay1);
        path.lineTo(ax2 - 1, (ay1 + ay2) / 2);
        path.lineTo(ax1, ay2);
        path.lineTo(ax1, ay1);
        break;
    case RightTop:
    case RightCenter:
    case RightBottom:
        path.moveTo(ax2, ay1);
        path.lineTo(ax1 + 1, (ay1 + ay2) / 2);
        path.lineTo(ax2, ay2);
        path.lineTo(ax2, ay1);
        break;
    case AboveLeft:
    case AboveRight:
    case AboveCenter:
        path.moveTo(ax1, ay1);
        path.lineTo(ax2, ay1);
        path.lineTo((ax1 + ax2) / 2, ay2 - 1);
        path.lineTo(ax1, ay1);
        break;
    case BelowLeft:
    case BelowRight:
    case BelowCenter:
        path.moveTo(ax1, ay2);
        path.lineTo(ax2, ay2);
        path.lineTo((ax1 + ax2) / 2, ay1 + 1);
        path.lineTo(ax1, ay2);
        break;
    default:
        return; // centred bubble: no arrow
    }
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, QBrush(mColorBubble));
}

// Fades the veil out over a frame of margin pixels inside rect and leaves the middle untouched.
// The frame is cut into four bands and four corner squares that do not overlap, as a pixel covered
// twice would come out darker. With margin 8 and x from 100 to 199, the corners take 100 to 107
// and 192 to 199, and the top band 108 to 191.
void HelpSlideShow::applyGradient(QPainter& painter, QRect& rect, int margin)
{
    const int m = margin;
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    const QColor veil = mColorVeil;
    const QColor clear = QColor(Qt::transparent);

    const auto band = [&](const QRect& area, const QPointF& from, const QPointF& to,
                          const QColor& first, const QColor& last) {
        QLinearGradient gradient(from, to);
        gradient.setColorAt(0.0, first);
        gradient.setColorAt(1.0, last);
        painter.fillRect(area, QBrush(gradient));
    };
    const auto corner = [&](const QRect& area, const QPointF& centre) {
        // The centre is the inner corner of the square. Beyond the radius the gradient keeps its
        // last colour, so the outermost pixels get the full veil and the hole looks rounded.
        QRadialGradient gradient(centre, m - 1);
        gradient.setColorAt(0.0, clear);
        gradient.setColorAt(1.0, veil);
        painter.fillRect(area, QBrush(gradient));
    };

    // The colours run from the outer edge inwards, veil to clear; the bands on the right and
    // bottom swap them because their gradients start at the inner edge.
    band(corners(x1, y1 + m, x1 + m - 1, y2 - m), QPointF(x1, y1), QPointF(x1 + m - 1, y1), veil, clear);
    band(corners(x2 - m + 1, y1 + m, x2, y2 - m), QPointF(x2 - m + 1, y1), QPointF(x2, y1), clear, veil);
    band(corners(x1 + m, y1, x2 - m, y1 + m - 1), QPointF(x1, y1), QPointF(x1, y1 + m - 1), veil, clear);
    band(corners(x1 + m, y2 - m + 1, x2 - m, y2), QPointF(x1, y2 - m + 1), QPointF(x1, y2), clear, veil);
    corner(corners(x1, y1, x1 + m - 1, y1 + m - 1), QPointF(x1 + m - 1, y1 + m - 1));
    corner(corners(x2 - m + 1, y1, x2, y1 + m - 1), QPointF(x2 - m + 1, y1 + m - 1));
    corner(corners(x2 - m + 1, y2 - m + 1, x2, y2), QPointF(x2 - m + 1, y2 - m + 1));
    corner(corners(x1, y2 - m + 1, x1 + m - 1, y2), QPointF(x1 + m - 1, y2 - m + 1));
}

// Returns false in every case, so the watched widgets still handle their events after this.
bool HelpSlideShow::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* ctrlWidget = mForm->ctrlWidget;
    if (watched == mWindow) {
        if (event->type() == QEvent::Resize) {
            setFixedSize(mWindow->size());
            // The filter runs before the window handles its own resize, so the targets may not
            // have moved yet; the bubble is placed after the delay.
            QTimer::singleShot(DELAY_MS, this, &HelpSlideShow::setCtrlWidgetPosition);
            event->ignore();
        } else if (event->type() == QEvent::MouseButtonPress) {
            if (mCloseOnClick)
                finish(true);
        }
    }
    if ((watched == mWindow || watched == ctrlWidget) && event->type() == QEvent::KeyRelease) {
        event->ignore();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            if (mIndex >= 1) {
                --mIndex;
                setCtrlWidgetPosition();
                updateButtons();
            }
            break;
        case Qt::Key_Right: next(); break;
        case Qt::Key_Escape: finish(true); break;
        default: break;
        }
    }
    if (watched == ctrlWidget && event->type() == QEvent::Paint) {
        // Allowed here because ctrlWidget is in the middle of its paint event. The painter ends
        // with this block, before the widget paints itself over the background.
        QPainter painter(ctrlWidget);
        paintBgHelpWindow(&painter);
    }
    return false;
}

// Left empty so that key presses reaching the overlay stay accepted; QWidget's own handler would
// ignore them and pass them to the window. Navigation reacts to key releases.
void HelpSlideShow::keyPressEvent(QKeyEvent*)
{
}

void HelpSlideShow::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class gets the event.
        QPainter painter(this);
        const QRect bubble(mForm->ctrlWidget->mapToParent(QPoint(0, 0)), mForm->ctrlWidget->size());
        const QList<HelpSlide> slides = slideList();
        const QRegion holes = slides.isEmpty()
                                  ? QRegion()
                                  : slides.value(mIndex).generateRegion(mWindow, mMargin);
        const QRect all(0, 0, width(), height());

        // The area under the bubble gets the plain veil even where it overlaps a hole. The second
        // clip leaves that area out, so the half-transparent colour is not laid on twice.
        painter.setClipRegion((QRegion(all) - holes) + bubble, Qt::ReplaceClip);
        painter.fillRect(all, mColorVeil);

        painter.setClipRegion(holes - QRegion(bubble), Qt::ReplaceClip);
        // A region is walked as non-overlapping rectangles, and the fade is applied to each one
        // separately. The copy is needed because applyGradient() takes a non-const reference.
        for (QRect hole : holes)
            applyGradient(painter, hole, mMargin);
    }
    QWidget::paintEvent(event);
}
