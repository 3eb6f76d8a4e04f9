#include "DBView.h"

#include "DBListStyle.h"
#include "DBViewHeader.h"
#include "DBViewItemDelegate.h"
#include "DBViewModel.h"
#include "KeptForProgram.h"
#include "ModelViewIndexDef.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const int DEFAULT_COLUMN_WIDTH = 140;
// Rows selected or unselected at once up to which the order of the selection is kept; a larger
// selection is kept through a reload as the SQL ids of its rows, whatever their number.
const int ORDERED_SELECTION_MAX = 1000;
const int DEFAULT_ROW_HEIGHT = 26;
// The characters of most rows and headers: printable ASCII and the accented letters of the
// program's languages.
const char16_t COMMON_GLYPHS[] = u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                 u"abcdefghijklmnopqrstuvwxyz{|}~\u00a0\u00e0\u00e2\u00e4\u00e7\u00e8\u00e9\u00ea\u00eb"
                                 u"\u00ee\u00ef\u00f4\u00f6\u00f9\u00fb\u00fc\u00c0\u00c7\u00c9\u00c8\u00ca\u0153\u20ac";

// Calls `forget` when the model is reset, laid out again or changes its columns.
template <typename Forget>
void forgetOnLayoutChange(QAbstractItemModel* model, QObject* receiver, Forget forget)
{
    QObject::connect(model, &QAbstractItemModel::modelReset, receiver, forget);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, receiver, forget);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, receiver, forget);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, receiver, forget);
    QObject::connect(model, &QAbstractItemModel::columnsMoved, receiver, forget);
}

// Select all (Ctrl+A) takes every row of the list, the rows not fetched yet included: their ids
// are read first (their values when shown), so that an action on the selection acts on all of them;
// a row selected while they are read is kept instead. Ctrl+End reads them the same way, then
// goes to the last row.
//
// The grid is painted here with one-pixel fills where QTableView draws its lines: the raster
// engine strokes those lines pixel by pixel when the painter has no clip of its own (some
// milliseconds a screen). The grid style NoPen keeps QTableView's one-pixel gaps between the
// cells while it draws no line itself.
//
// The columns are fitted at each resize of the list: the width the item delegate asks for each
// cell is kept (by row and column) until the rows, their data or the look change, so that a
// fit lays out the text of a cell once, not at each resize.
class DBTableView : public QTableView
{
public:
    explicit DBTableView(QWidget* parent) : QTableView(parent)
    {
        setGridStyle(Qt::NoPen);
        connect(this, &QAbstractItemView::iconSizeChanged, this, [this]() { mCellWidths.clear(); });
        updateViewportFill();
    }

    void setModel(QAbstractItemModel* model) override
    {
        if (QAbstractItemModel* old = this->model())
            disconnect(old, nullptr, this, nullptr);
        QTableView::setModel(model);
        mCellWidths.clear();
        if (!model)
            return;
        const auto forgetAll = [this]() { mCellWidths.clear(); };
        forgetOnLayoutChange(model, this, forgetAll);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forgetAll);
        connect(model, &QAbstractItemModel::rowsMoved, this, forgetAll);
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first) {
            // Rows appended (a page fetched) leave the widths of the others as they are.
            if (!parent.isValid() && first < mCellWidths.size())
                mCellWidths.clear();
        });
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            for (int row = topLeft.row(); row <= bottomRight.row() && row < mCellWidths.size(); ++row)
                mCellWidths[row].clear();
        });
        const auto showSelection = [this]() { showSelectionInColumnHeader(); };
        forgetOnLayoutChange(model, this, showSelection);
        connect(model, &QAbstractItemModel::rowsInserted, this, showSelection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, showSelection);
        connect(model, &QAbstractItemModel::rowsMoved, this, showSelection);
    }

    // The column header is shown the selection through a selection model of its own, holding
    // the first row while any row is selected. Qt's header asks at each of its paints whether
    // each column is selected whole, and the selection model answers by reading the flags of
    // every row selected: with a million rows selected, 150 ms at each paint of the header (a
    // selection changed, the pointer over a title). The titles are drawn as before, bold while
    // rows are selected; a column selected whole is no longer drawn pressed (Fusion, the lists'
    // style, draws both alike).
    void setSelectionModel(QItemSelectionModel* selection) override
    {
        disconnect(mSelectionShown);
        QTableView::setSelectionModel(selection);
        if (mColumnHeaderSelection && mColumnHeaderSelection->model() != model()) {
            delete mColumnHeaderSelection;
            mColumnHeaderSelection = nullptr;
        }
        if (!mColumnHeaderSelection && model())
            mColumnHeaderSelection = new QItemSelectionModel(model(), this);
        if (mColumnHeaderSelection)
            horizontalHeader()->setSelectionModel(mColumnHeaderSelection);
        mSelectionShown = connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                  [this]() { showSelectionInColumnHeader(); });
        showSelectionInColumnHeader();
    }

    // What sizeHintForColumn() gives (the same rows: those on screen, then around them up to
    // the header's resize precision), from the kept widths of the cells.
    int contentWidth(int column)
    {
        if (!model())
            return -1;
        ensurePolished();
        const QHeaderView* rows = verticalHeader();
        const int precision = horizontalHeader()->resizeContentsPrecision();
        const int top = qMax(0, rows->visualIndexAt(0));
        int bottom = rows->visualIndexAt(viewport()->height());
        const int last = model()->rowCount(rootIndex()) - 1;
        if (!isVisible() || bottom == -1)
            bottom = last;
        const QStyleOptionViewItem option = viewOptions();
        int hint = 0;
        int processed = 0;
        int visual = top;
        for (; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            hint = qMax(hint, cellWidth(option, row, column));
            if (++processed == precision)
                break;
        }
        int above = top;
        int below = visual;
        if (precision == 0)
            processed = 0;
        while (processed != precision && (above > 0 || below < last)) {
            int row = -1;
            if ((processed % 2 && above > 0) || below == last) {
                while (above > 0 && row < 0) {
                    const int candidate = rows->logicalIndex(--above);
                    if (!rows->isSectionHidden(candidate))
                        row = candidate;
                }
            } else {
                while (below < last && row < 0) {
                    const int candidate = rows->logicalIndex(++below);
                    if (!rows->isSectionHidden(candidate))
                        row = candidate;
                }
            }
            if (row < 0)
                continue;
            hint = qMax(hint, cellWidth(option, row, column));
            ++processed;
        }
        return showGrid() ? hint + 1 : hint;
    }

    // The vertical header and the scroll bars take their room now rather than at the next
    // layout pass (each changes the viewport's width): the headers' sizes and the scroll
    // ranges first, then the scroll bars shown or hidden for those ranges.
    void settleGeometries()
    {
        updateGeometries();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }

    void selectAll() override
    {
        auto* rows = qobject_cast<DBViewModel*>(model());
        if (clearing)
            clearing();
        if (!rows || !rows->canFetchMore(QModelIndex())) {
            selectEveryRow();
            return;
        }
        // Every id read on the reading thread, the list painted meanwhile; a row the merchant
        // selects meanwhile is their latest choice, kept.
        const QPointer<DBTableView> table(this);
        const int changes = mSelectionChanges;
        rows->fetchAllIds([table, changes]() {
            if (table && table->mSelectionChanges == changes)
                table->selectEveryRow();
        });
    }

    void showSelectionInColumnHeader()
    {
        const QAbstractItemModel* rows = model();
        const QItemSelectionModel* selection = selectionModel();
        if (!mColumnHeaderSelection || !rows || !selection)
            return;
        const int columns = rows->columnCount(rootIndex());
        QItemSelection shown;
        if (columns > 0 && rows->rowCount(rootIndex()) > 0 && selection->hasSelection())
            shown.select(rows->index(0, 0, rootIndex()), rows->index(0, columns - 1, rootIndex()));
        if (mColumnHeaderSelection->selection() != shown)
            mColumnHeaderSelection->select(shown, QItemSelectionModel::ClearAndSelect);
    }

    // Selects every row.
    void selectEveryRow()
    {
        letGoOfManyRanges();
        QTableView::selectAll();
    }

    // A selection of many ranges replaced by one that overlaps it (select all, Shift+click) is let
    // go first without a word: Qt works out what is deselected range by range against each range
    // selected (10,000 ranges held the window two seconds); the view is painted again whole, the
    // current row kept.
    void letGoOfManyRanges()
    {
        QItemSelectionModel* selection = selectionModel();
        if (!selection || selection->selection().size() <= MANY_RANGES)
            return;
        const QModelIndex current = selection->currentIndex();
        selection->reset();
        if (current.isValid())
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        viewport()->update();
    }
    static constexpr int MANY_RANGES = 1000;

    // Selection changes made by the list itself (rows selected as they are fetched): not the
    // merchant's, a select all still to come is not cancelled by them.
    bool ownChange = false;
    // Called when the merchant's click or key clears the selection.
    std::function<void()> clearing;

protected:
    // Ctrl+End goes to the last row of the whole list: the ids not fetched yet are read first on
    // the reading thread (as for select all), then the key is taken as Qt takes it. A click or a
    // key of the merchant's meanwhile is their latest choice: the move is then dropped.
    void keyPressEvent(QKeyEvent* event) override
    {
        auto* rows = qobject_cast<DBViewModel*>(model());
        if (event->key() != Qt::Key_End || !(event->modifiers() & Qt::ControlModifier) || !rows
            || !rows->canFetchMore(QModelIndex())) {
            QTableView::keyPressEvent(event);
            return;
        }
        event->accept();
        const QPointer<DBTableView> table(this);
        const int changes = mSelectionChanges;
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        rows->fetchAllIds([table, changes, modifiers]() {
            if (!table || table->mSelectionChanges != changes)
                return;
            QKeyEvent again(QEvent::KeyPress, Qt::Key_End, modifiers);
            table->QTableView::keyPressEvent(&again);
        });
    }

    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override
    {
        if (command & QItemSelectionModel::Clear)
            letGoOfManyRanges();
        QTableView::setSelection(rect, command);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
        if ((command & QItemSelectionModel::Clear) && clearing)
            clearing();
        return command;
    }

    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (!ownChange)
            ++mSelectionChanges;
        QTableView::selectionChanged(selected, deselected);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        ++mSelectionChanges;
        QTableView::currentChanged(current, previous);
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            mCellWidths.clear();
        QTableView::changeEvent(event);
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            updateViewportFill();
        return QTableView::viewportEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        mAlternateRowsFilled.clear();
        if (viewport()->testAttribute(Qt::WA_OpaquePaintEvent))
            fillBehindCells(event->region());
        DBListStyle::setAlternateRowsFilled(this, mAlternateRowsFilled.isEmpty() ? nullptr : &mAlternateRowsFilled);
        QTableView::paintEvent(event);
        DBListStyle::setAlternateRowsFilled(this, nullptr);
        if (showGrid() && gridStyle() == Qt::NoPen)
            paintGrid(event->region());
    }

private:
    // The viewport's background is filled here rather than by Qt when it is one opaque colour
    // in every state: then each pixel of an alternate row is filled once, by its cells' panels,
    // instead of first with the background.
    void updateViewportFill()
    {
        QWidget* area = viewport();
        const QPalette& palette = area->palette();
        bool plain = area->autoFillBackground();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QBrush& brush = palette.brush(group, area->backgroundRole());
            plain = plain && brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
        }
        area->setAttribute(Qt::WA_OpaquePaintEvent, plain);
    }

    // The background of `region`, and the alternate rows with no selected cell in their colour
    // a row at a time (mAlternateRowsFilled: the style leaves their cells' row panels), when it
    // is opaque: the grid, of an opaque colour too, is drawn over their cells' edges.
    void fillBehindCells(const QRegion& region)
    {
        QPainter painter(viewport());
        const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
        QRegion behind = region;
        const QHeaderView* rows = verticalHeader();
        const QHeaderView* columns = horizontalHeader();
        const QStyleOptionViewItem option = viewOptions();
        bool opaque = !showGrid()
            || (gridStyle() == Qt::NoPen
                && qAlpha(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))) == 255);
        QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QBrush alternate = option.palette.brush(group, QPalette::AlternateBase);
        opaque = opaque && alternate.style() == Qt::SolidPattern && alternate.color().alpha() == 255;
        // (A list's table spans no cells.)
        if (alternatingRowColors() && opaque && model() && !rows->sectionsHidden() && rows->count() > 0
            && columns->count() > 0) {
            int left = INT_MAX;
            int right = INT_MIN;
            for (int column = 0; column < columns->count(); ++column) {
                if (columns->isSectionHidden(column) || columnWidth(column) <= 0)
                    continue;
                left = qMin(left, columnViewportPosition(column));
                right = qMax(right, columnViewportPosition(column) + columnWidth(column));
            }
            const QRect bounds = region.boundingRect();
            int first = rows->visualIndexAt(bounds.top());
            int last = rows->visualIndexAt(bounds.bottom());
            if (first == -1)
                first = 0;
            if (last == -1)
                last = rows->count() - 1;
            QRegion cells;
            const QItemSelectionModel* selection = selectionModel();
            for (int visual = first | 1; left < right && visual <= last; visual += 2) {
                const int row = rows->logicalIndex(visual);
                if (!selection || !selection->rowIntersectsSelection(row, rootIndex())) {
                    const int top = rowViewportPosition(row);
                    cells += QRect(left, top, right - left, rowHeight(row));
                    // (In visual order: in order of position.)
                    mAlternateRowsFilled.append({top, top + rowHeight(row) - 1});
                }
            }
            behind -= cells;
            for (const QRect& rect : cells & region)
                painter.fillRect(rect, alternate);
        }
        for (const QRect& rect : behind)
            painter.fillRect(rect, background);
    }

    int cellWidth(const QStyleOptionViewItem& option, int row, int column)
    {
        if (row >= mCellWidths.size())
            mCellWidths.resize(row + 1);
        QVector<int>& widths = mCellWidths[row];
        if (widths.isEmpty())
            widths.fill(-1, model()->columnCount(rootIndex()));
        if (column >= widths.size())
            return 0;
        if (widths.at(column) < 0) {
            const QModelIndex index = model()->index(row, column, rootIndex());
            QAbstractItemDelegate* delegate = itemDelegate(index);
            const auto* kept = qobject_cast<const DBViewItemDelegate*>(delegate);
            widths[column] = kept ? kept->widthHint(option, index) : delegate->sizeHint(option, index).width();
        }
        return widths.at(column);
    }

    // The lines QTableView draws for a solid grid, at the same places and in the same colour.
    void paintGrid(const QRegion& region)
    {
        const QHeaderView* columns = horizontalHeader();
        const QHeaderView* rows = verticalHeader();
        if (!model() || columns->count() == 0 || rows->count() == 0)
            return;
        const QStyleOptionViewItem option = viewOptions();
        const QColor color = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        const bool rightToLeft = isRightToLeft();
        const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
        const int lastY = rows->length() - rows->offset() - 1;
        QPainter painter(viewport());
        for (QRect area : region) {
            area.setBottom(qMin(area.bottom(), lastY));
            if (rightToLeft)
                area.setLeft(qMax(area.left(), viewport()->width() - lastX));
            else
                area.setRight(qMin(area.right(), lastX));
            int left = columns->visualIndexAt(area.left());
            int right = columns->visualIndexAt(area.right());
            if (rightToLeft)
                qSwap(left, right);
            if (left == -1)
                left = 0;
            if (right == -1)
                right = columns->count() - 1;
            int bottom = rows->visualIndexAt(area.bottom());
            if (bottom == -1)
                bottom = rows->count() - 1;
            const int top = rows->visualIndexAt(area.top());
            if (top == -1 || top > bottom)
                continue;
            while (bottom > top && rows->isSectionHidden(rows->logicalIndex(bottom)))
                --bottom;
            for (int visual = top; visual <= bottom; ++visual) {
                const int row = rows->logicalIndex(visual);
                if (!rows->isSectionHidden(row))
                    painter.fillRect(QRect(area.left(), rowViewportPosition(row) + rowHeight(row) - 1, area.width(), 1), color);
            }
            for (int visual = left; visual <= right; ++visual) {
                const int column = columns->logicalIndex(visual);
                if (columns->isSectionHidden(column))
                    continue;
                const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
                painter.fillRect(QRect(x, area.top(), 1, area.height()), color);
            }
        }
    }

    // Delegate widths by row, then column (an empty row: not measured yet).
    QVector<QVector<int>> mCellWidths;
    QItemSelectionModel* mColumnHeaderSelection = nullptr;
    QMetaObject::Connection mSelectionShown;
    // The alternate rows the paint under way filled (tops and bottoms, in order).
    QVector<QPair<int, int>> mAlternateRowsFilled;
    // Changes of the selection or of the current row so far.
    int mSelectionChanges = 0;
};

// The table the next list takes (see DBView::made), deleted with the application object.
DBView* gSpare = nullptr;
bool gSpareDeletionAdded = false;

std::vector<void (*)()>& spareMakers()
{
    static std::vector<void (*)()> makers;
    return makers;
}

} // namespace

DBView* DBView::made(QWidget* parent)
{
    DBView* view = gSpare;
    if (!view)
        return new DBView(parent);
    gSpare = nullptr;
    view->setParent(parent);
    return view;
}

void DBView::addSpareMaker(void (*maker)())
{
    spareMakers().push_back(maker);
}

void DBView::makeSpare()
{
    if (!qApp || QCoreApplication::closingDown())
        return;
    for (void (*maker)() : spareMakers())
        maker();
    if (gSpare)
        return;
    if (!gSpareDeletionAdded) {
        gSpareDeletionAdded = true;
        qAddPostRoutine([]() {
            delete gSpare;
            gSpare = nullptr;
            gSpareDeletionAdded = false;
        });
    }
    gSpare = new DBView(nullptr);
}

void DBView::prepareFirstList(const QWidget* window)
{
    const QString text = QString::fromUtf16(COMMON_GLYPHS);
    QFont bold = window->font();
    bold.setBold(true);
    for (const QFont& font : {window->font(), bold}) {
        const QFontMetrics metrics(font);
        QImage image(metrics.horizontalAdvance(text) + 4, metrics.height() + 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(1, 1 + metrics.ascent(), text);
        // Glyphs are kept per quarter of a pixel: the figures of the rows' numbers at the others.
        if (!font.bold()) {
            for (int quarter = 1; quarter < 4; ++quarter)
                painter.drawText(QPointF(1 + quarter / 4.0, 1 + metrics.ascent()), QStringLiteral("0123456789 .,-"));
        }
    }
    if (const DBListStyle* style = DBListStyle::shared())
        style->standardIcon(QStyle::SP_LineEditClearButton, nullptr, window);
    makeSpare();
}

DBView::DBView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mTable = new DBTableView(this);
    // The lists' style (see DBListStyle): the frame filled rather than stroked; the scroll
    // bars, the corner button and the table's own column header (clickable, highlighted with
    // the selection) copied when drawn again in the same state, the titles' sizes kept.
    if (DBListStyle* style = DBListStyle::shared()) {
        mTable->setStyle(style);
        mTable->verticalScrollBar()->setStyle(style);
        mTable->horizontalScrollBar()->setStyle(style);
        for (QAbstractButton* corner : mTable->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            corner->setStyle(style);
        mTable->horizontalHeader()->setStyle(style);
    }
    mHeader = new DBViewHeader(mTable);
    mTable->setVerticalHeader(mHeader);
    mTable->setItemDelegate(new DBViewItemDelegate(mTable));
    mModel = new DBViewModel(this);
    mModel->setWarmingAfterPaint(true);
    mTable->setModel(mModel);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setWordWrap(false);
    mTable->setAlternatingRowColors(true);
    mTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* columns = mTable->horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setDefaultSectionSize(DEFAULT_COLUMN_WIDTH);
    columns->setStretchLastSection(false);
    // Columns fitted to the rows on screen only.
    columns->setResizeContentsPrecision(0);
    columns->setSortIndicator(0, Qt::DescendingOrder);
    mHeader->setDefaultSectionSize(DEFAULT_ROW_HEIGHT);
    mHeader->hide();
    // Sorting re-queries (DBViewModel::sort); the indicator starts on the first column.
    mTable->setSortingEnabled(true);
    layout->addWidget(mTable);

    // Linear in the rows selected or deselected: the ranges are walked row by row (never made
    // into one index per cell), the order kept in a list and a set.
    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (static_cast<DBTableView*>(mTable)->ownChange) {
                    emitSelectionCount();
                    return;
                }
                if (isMerchantsMove())
                    mMerchantSelected = true;
                // The order is kept for the rows picked a few at a time; many rows at once (select
                // all, a range) come in the order of their rows (selectedDocIds()).
                const auto rowsOf = [](const QItemSelection& ranges) {
                    int rows = 0;
                    for (const QItemSelectionRange& range : ranges)
                        rows += range.left() == 0 ? range.height() : 0;
                    return rows;
                };
                QSet<DocumentID> gone;
                for (const QItemSelectionRange& range : deselected) {
                    // Only those picked one by one are looked for.
                    if (range.left() != 0 || !mPlace.hasPicks())
                        continue;
                    for (int row = range.top(); row <= range.bottom(); ++row) {
                        const DocumentID id = mModel->documentId(row);
                        if (mPlace.isPicked(id))
                            gone.insert(id);
                    }
                }
                mPlace.unpicked(gone);
                const bool ordered = rowsOf(selected) <= ORDERED_SELECTION_MAX;
                for (const QItemSelectionRange& range : selected) {
                    if (range.left() != 0 || !ordered)
                        continue;
                    for (int row = range.top(); row <= range.bottom(); ++row)
                        mPlace.picked(mModel->documentId(row));
                }
                emitSelectionCount();
            });
    // What the merchant does while a request's rows are read is the place restored.
    connect(mTable->selectionModel(), &QItemSelectionModel::currentChanged, this, [this]() {
        if (isMerchantsMove())
            mMerchantSelected = true;
    });
    connect(mTable->verticalScrollBar(), &QScrollBar::valueChanged, this, [this]() {
        if (isMerchantsMove())
            mMerchantScrolled = true;
    });
    connect(mModel, &QAbstractItemModel::modelAboutToBeReset, this, [this]() {
        takeMerchantsPlace();
        mResetting = true;
    });
    connect(mModel, &QAbstractItemModel::modelReset, this, [this]() {
        mResetting = false;
        ++mReloads;
        mPlace.clearPicks();
        mPlace.setRowsBeyond({});
        emitSelectionCount();
    });
    // The rows selected beyond those fetched are selected as they come.
    connect(mModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid() && !mPlace.rowsBeyond().isEmpty())
            selectFetchedRows(mPlace.takeRowsBeyond(first, last));
    });
    static_cast<DBTableView*>(mTable)->clearing = [this]() { mPlace.setRowsBeyond({}); };
    connect(mTable, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
    connect(mHeader, &DBViewHeader::thumbnailSizeChanged, this, [this](int size) {
        mModel->setThumbnailSize(size);
        applyColumnWidths();
    });
    connect(columns, &QHeaderView::sectionResized, this, [this]() {
        if (!mSizingColumns)
            mColumnsSizedByUser = true;
    });
    mTable->viewport()->installEventFilter(this);
    connect(mModel, &DBViewModel::requestFinished, this, &DBView::onRequestFinished);
    connect(mModel, &DBViewModel::readingChanged, this, [this](bool reading, bool sorting) {
        if (!reading) {
            if (mReadingLabel)
                mReadingLabel->hide();
            restoreSortPlace();
            return;
        }
        // A sort of the merchant's (no request pending): what they select meanwhile is kept.
        if (sorting && !mRequestPending && !mSorting) {
            mMerchantSelected = false;
            mMerchantScrolled = false;
        }
        mSorting = sorting && !mRequestPending;
        if (!mReadingLabel) {
            mReadingLabel = new QLabel(mTable->viewport());
            mReadingLabel->setAutoFillBackground(true);
            mReadingLabel->setMargin(6);
            mReadingLabel->setFrameShape(QFrame::StyledPanel);
        }
        mReadingLabel->setText(sorting                   ? tr("Sorting...")
                               : mModel->isSearching() ? tr("Searching...")
                                                       : tr("Reading..."));
        mReadingLabel->adjustSize();
        mReadingLabel->move((mTable->viewport()->width() - mReadingLabel->width()) / 2, 8);
        mReadingLabel->show();
        mReadingLabel->raise();
    });
}

bool DBView::eventFilter(QObject* watched, QEvent* event)
{
    // The rows are counted, and those after them brought into the file's cache, once the
    // first screen is painted: in the next pass of the event loop, when the list has not been
    // reloaded meanwhile.
    if (watched == mTable->viewport() && event->type() == QEvent::Paint && !mCountPosted
        && (!mModel->isCounted() || mModel->isWarmingHeld())) {
        mCountPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this, reloads = mReloads]() {
                mCountPosted = false;
                if (reloads == mReloads) {
                    mModel->countRowsAway();
                    mModel->paintedRows();
                }
                makeSpare();
            },
            Qt::QueuedConnection);
    }
    // The viewport may take its width while the list is still hidden, without a resize event
    // once shown: a list fitted to another width is fitted again when it shows.
    if (watched == mTable->viewport()
        && (event->type() == QEvent::Resize
            || (event->type() == QEvent::Show && (mFitPending || mFittedWidth != mTable->viewport()->width()))))
        fitColumnsUnlessSized();
    return QWidget::eventFilter(watched, event);
}

void DBView::fitColumnsUnlessSized()
{
    if (mColumnsSizedByUser || mSettlingGeometries)
        return;
    // A hidden list has not its width yet: it is fitted once shown (and at each resize).
    if (!mTable->isVisible()) {
        mFitPending = true;
        return;
    }
    mFitPending = false;
    // The viewport first takes the width the vertical header and the scroll bars leave it:
    // a list fitted before, as it shows, was fitted again at each of those resizes (and a
    // horizontal scroll bar came and went between them). Those resizes fit nothing.
    {
        const QScopedValueRollback<bool> settling(mSettlingGeometries, true);
        static_cast<DBTableView*>(mTable)->settleGeometries();
    }
    fitColumnsToContents();
}

void DBView::fitColumnsToContents()
{
    QHeaderView* columns = mTable->horizontalHeader();
    const int count = columns->count();
    QVector<int> widths(count, 0);
    QVector<bool> fixed(count, false);
    int total = 0;
    int fitted = 0;
    for (int i = 0; i < count; ++i) {
        if (columns->isSectionHidden(i))
            continue;
        const int width = mDef && i < mDef->columnCount() ? mDef->columns().at(i)->width() : 0;
        fixed[i] = width > 0;
        widths[i] = fixed.at(i) ? width : qMax(columns->sectionSizeHint(i), static_cast<DBTableView*>(mTable)->contentWidth(i));
        total += widths.at(i);
        fitted += fixed.at(i) ? 0 : widths.at(i);
    }
    if (fitted <= 0)
        return;
    const int available = mTable->viewport()->width();
    mFittedWidth = available;
    if (total < available) {
        // The room left, in proportion to what each column shows.
        const int room = available - total;
        int given = 0;
        int widest = -1;
        for (int i = 0; i < count; ++i) {
            if (fixed.at(i) || widths.at(i) == 0)
                continue;
            const int share = int(qint64(room) * widths.at(i) / fitted);
            if (widest < 0 || widths.at(i) > widths.at(widest))
                widest = i;
            widths[i] += share;
            given += share;
        }
        if (widest >= 0)
            widths[widest] += room - given;
    } else if (total > available) {
        int widest = -1;
        for (int i = 0; i < count; ++i) {
            if (!fixed.at(i) && widths.at(i) > 0 && (widest < 0 || widths.at(i) > widths.at(widest)))
                widest = i;
        }
        if (widest >= 0)
            widths[widest] = qMax(columns->sectionSizeHint(widest), widths.at(widest) - (total - available));
    }
    mSizingColumns = true;
    for (int i = 0; i < count; ++i) {
        if (widths.at(i) > 0)
            columns->resizeSection(i, widths.at(i));
    }
    mSizingColumns = false;
}

DBView::~DBView()
{
    // The scroll bars go with the rows: a list going away fits no column at that resize.
    mTable->viewport()->removeEventFilter(this);
    mTable->setModel(nullptr);
    delete mDef;
}

QAbstractItemView* DBView::currentView() const
{
    return mTable;
}

void DBView::setDatabase(const LocalSqlDatabase* database)
{
    mModel->setDatabase(database);
}

void DBView::setTypeDocument(DocumentID::TypeDocument type)
{
    mModel->setTypeDocument(type);
}

void DBView::setRequester(DocumentFilteringRequester* requester)
{
    mModel->setRequester(requester);
}

DocumentFilteringRequester* DBView::requester() const
{
    return mModel->requester();
}

void DBView::setSearchProperties(AdvancedSearchProperties* properties)
{
    mModel->setSearchProperties(properties);
}

void DBView::setModelViewIndexDef(ModelViewIndexDef* def)
{
    if (def == mDef)
        return;
    ModelViewIndexDef* old = mDef;
    mDef = def;
    mModel->setModelViewIndexDef(def);
    delete old;
    applyColumnWidths();
}

void DBView::setDefaultImagePath(const QString& path)
{
    mModel->setDefaultImagePath(path);
}

void DBView::setRenderImageAsSquare(bool square)
{
    mModel->setRenderImageAsSquare(square);
}

void DBView::applyColumnWidths()
{
    QHeaderView* columns = mTable->horizontalHeader();
    if (mDef) {
        mSizingColumns = true;
        for (int i = 0; i < mDef->columnCount() && i < columns->count(); ++i) {
            const int width = mDef->columns().at(i)->width();
            if (width > 0)
                columns->resizeSection(i, width);
        }
        mSizingColumns = false;
    }
    const bool thumbnails = mDef && mDef->displayThumbnail();
    mHeader->setVisible(thumbnails);
    const int size = thumbnails ? mHeader->effectiveThumbnailSize() + 4 : DEFAULT_ROW_HEIGHT;
    mHeader->setMinimumSectionSize(qMin(size, DEFAULT_ROW_HEIGHT));
    mHeader->setDefaultSectionSize(size);
    if (thumbnails)
        mHeader->setFixedWidth(mHeader->effectiveThumbnailSize() + 6);
}

void DBView::startRequest(int updateMode, const QList<DocumentID>& idsToUpdate, const QList<DocumentID>& idsToRemove)
{
    // A request made while one is pending stands in for the rows gone when either asks for it
    // (a merchant's removal followed by a notice of a write elsewhere still selects the row
    // taking the current one's place).
    const bool standIn = updateMode != WRITTEN_ELSEWHERE && updateMode != SEARCHED;
    mStandInForGone = mRequestPending ? mStandInForGone || standIn : standIn;
    if (!mRequestPending) {
        mMerchantSelected = false;
        mMerchantScrolled = false;
        // The request supersedes a sort; its place is the one on screen.
        mSorting = false;
        mSortPlaceHeld = false;
    }
    // A request made while one is pending keeps the place that one took, unless removed rows
    // left the list: the place is then the one on screen.
    const bool leftOut = leaveOutRows(idsToRemove);
    if (!mRequestPending || leftOut) {
        const QList<DocumentID> shown = mPlace.shown;
        capturePlace();
        mPlace.shown = shown;
    }
    // Edited rows: the current one is shown at its new place.
    if (updateMode == 1 && !idsToUpdate.isEmpty())
        mPlace.currentInView = true;
    mRequestPending = true;
    mModel->reload(mPlace.isPlaced());
}

void DBView::setIdsToShow(const QList<DocumentID>& ids)
{
    mPlace.shown = ids;
}

void DBView::capturePlace(bool sameRows)
{
    mPlace.clear();
    const int rows = mModel->rowCount();
    if (rows == 0)
        return;
    mPlace.fetchedRows = rows;
    const int top = mTable->rowAt(0);
    if (top >= 0) {
        mPlace.top = mModel->documentId(top);
        mPlace.topRow = top;
        mPlace.topOffset = mTable->rowViewportPosition(top);
    }
    const ListPlace::RowRanges ranges = selectedRanges();
    const int selected = ListPlace::countOf(ranges) + mPlace.rowsBeyondCount();
    if (sameRows && mPlace.rowsBeyond().isEmpty() && selected > 0 && rows - selected <= ORDERED_SELECTION_MAX && mModel->isCounted()
        && rows == mModel->totalRowCount()) {
        // The whole list but a few rows: the same in the list's new order.
        QList<DocumentID> except;
        int next = 0;
        for (const ListPlace::RowRange& range : ranges + ListPlace::RowRanges {{rows, rows}}) {
            for (int row = next; row < range.first; ++row)
                except << mModel->documentId(row);
            next = range.last + 1;
        }
        mPlace.selectAllBut(except);
    } else if (selected <= ORDERED_SELECTION_MAX) {
        mPlace.selectIds(selectedDocIds());
    } else {
        // The ids of the rows, read from the list's ids in one walk (no document made one by one).
        mPlace.selectSqlIds(mModel->sqlIdsOfRows(ListPlace::normalized(ranges + mPlace.rowsBeyond())));
    }
    mPlace.currentRow = currentRow();
    mPlace.current = mModel->documentId(mPlace.currentRow);
    if (mPlace.currentRow >= 0) {
        const QRect shownAt = mTable->visualRect(mModel->index(mPlace.currentRow, 0));
        mPlace.currentInView = shownAt.isValid() && mTable->viewport()->rect().intersects(shownAt);
    }
}

bool DBView::leaveOutRows(const QList<DocumentID>& ids)
{
    if (ids.isEmpty())
        return false;
    const QScopedValueRollback<bool> placing(mPlacing, true);
    const ListPlace pending = mPlace;
    capturePlace();
    const ListPlace shown = mPlace;
    if (!mModel->leaveOut(ids)) {
        mPlace.setPlace(pending);
        return false;
    }
    mPlace.setPlace(shown);
    restorePlace();
    mPlace.setPlace(pending);
    return true;
}

bool DBView::isMerchantsMove() const
{
    return (mRequestPending || mSorting) && !mPlacing && !mResetting;
}

void DBView::takeMerchantsPlace()
{
    if (mSorting && !mRequestPending && !mPlacing && mMerchantSelected) {
        // Their selection in the new order, shown; the rows in view are those of the old one.
        capturePlace(true);
        mPlace.top = DocumentID();
        mPlace.topRow = -1;
        mPlace.topOffset = 0;
        mSortPlaceHeld = true;
        return;
    }
    if (!mRequestPending || mPlacing || (!mMerchantSelected && !mMerchantScrolled))
        return;
    // The rows on screen are still those the merchant acted on.
    const ListPlace taken = mPlace;
    capturePlace();
    // Their selection replaces the one taken and the documents to show.
    ListPlace place = mMerchantSelected ? mPlace : taken;
    const ListPlace& inView = mMerchantScrolled ? mPlace : taken;
    place.top = inView.top;
    place.topRow = inView.topRow;
    place.topOffset = inView.topOffset;
    place.fetchedRows = qMax(mPlace.fetchedRows, taken.fetchedRows);
    mPlace.setPlace(place);
}

void DBView::restoreSortPlace()
{
    mSorting = false;
    if (!mSortPlaceHeld)
        return;
    mSortPlaceHeld = false;
    const QScopedValueRollback<bool> placing(mPlacing, true);
    restorePlace();
    emitSelectionCount();
}

void DBView::onRequestFinished()
{
    if (!mRequestPending)
        return;
    mRequestPending = false;
    mMerchantScrolled = false;
    {
        const QScopedValueRollback<bool> placing(mPlacing, true);
        restorePlace();
    }
    mStandInForGone = true;
    settleScrollBars();
    fitColumnsUnlessSized();
    emitSelectionCount();
    emit threadFinished();
}

namespace {

// The first of `ids` found in `rows`.
DocumentID firstListed(const QList<DocumentID>& ids, const QHash<DocumentID, int>& rows)
{
    for (const DocumentID& id : ids) {
        if (rows.contains(id))
            return id;
    }
    return DocumentID();
}

} // namespace

void DBView::restorePlace()
{
    const ListPlace place = mPlace;
    mPlace.clear();
    if (mModel->rowCount() == 0)
        return;
    // Nothing to restore (a list's first read): no row to find, nor to scroll to, before the
    // table is laid out.
    if (!place.isPlaced() && !place.top.isValid()) {
        mPlace.setRowsBeyond({});
        mTable->selectionModel()->clearSelection();
        return;
    }
    // The documents selected are found among every id read, fetched only as far as the rows the
    // list held, the top and current rows and the documents to show: the others are selected as
    // the list fetches them.
    const bool selectedIds = place.shown.isEmpty() && !place.isAllBut();
    QList<DocumentID> wanted = (selectedIds ? QList<DocumentID>() : place.selectionIds()) + place.shown;
    wanted << place.top << place.current;
    // The rows the list held stay; a selection of every row but some, every row.
    const bool everyRow = place.shown.isEmpty() && place.isAllBut() && mModel->isAllIdsRead();
    QHash<DocumentID, int> rows =
        mModel->fetchDocuments(wanted, everyRow ? mModel->totalRowCount() : place.fetchedRows);
    if (selectedIds && !place.selectionIds().isEmpty()) {
        const QHash<DocumentID, int> selectedRows = mModel->rowsOfDocuments(place.selectionIds());
        for (auto found = selectedRows.cbegin(); found != selectedRows.cend(); ++found)
            rows.insert(found.key(), found.value());
    }
    static_cast<DBTableView*>(mTable)->settleGeometries();

    // The rows at the top stay there; the top row gone, the row taking its place (or the first
    // of a list now shorter).
    int top = rows.value(place.top, -1);
    int offset = place.topOffset;
    if (top < 0 && place.topRow > 0) {
        top = place.topRow < mModel->totalRowCount() ? place.topRow : 0;
        offset = 0;
        mModel->ensureRowFetched(top);
        static_cast<DBTableView*>(mTable)->settleGeometries();
    }
    if (top >= 0)
        mTable->verticalScrollBar()->setValue(mTable->verticalHeader()->sectionPosition(top) - offset);

    // The selection: the rows shown, else those selected; those gone, the row in the current
    // one's place.
    ListPlace selection;
    if (place.shown.isEmpty())
        selection.setPlace(place);
    else
        selection.selectIds(place.shown);
    // Many documents selected: their rows found by one walk of the list's ids.
    ListPlace::RowRanges ranges = selection.selectionSqlIds().isEmpty() ? selection.selectedRows(INT_MAX, rows)
                                                                       : mModel->rowRangesOf(selection.selectionSqlIds());
    const QList<DocumentID> order = selection.isAllBut() ? QList<DocumentID>() : selection.selectionIds();
    DocumentID first = firstListed(order, rows);
    if (ranges.isEmpty() && place.shown.isEmpty() && place.hasSelection() && place.currentRow >= 0 && mStandInForGone) {
        const int row = qMin(place.currentRow, mModel->totalRowCount() - 1);
        if (row >= 0 && mModel->ensureRowFetched(row)) {
            first = mModel->documentId(row);
            rows.insert(first, row);
            ranges = {{row, row}};
        }
    }
    if (!ranges.isEmpty()) {
        // The current row stays current when selected, else the first of the selection.
        // Several documents shown: the first of them in the list's order, in view with the others.
        int current = rows.value(place.current, -1);
        if (place.shown.size() > 1)
            current = ranges.first().first;
        else if (!ListPlace::contains(ranges, current))
            current = first.isValid() ? rows.value(first) : ranges.first().first;
        selectRows(ranges, current, order, rows);
    } else {
        mPlace.setRowsBeyond({});
        mTable->selectionModel()->clearSelection();
    }

    // Several documents shown (the copies of a duplication): all of them in view, as far as they
    // fit, rather than the current one alone at the edge its selection scrolled it to.
    if (place.shown.size() > 1 && !ranges.isEmpty()) {
        showRows(ranges);
        return;
    }
    // The row shown, or the current row that was in view, stays in view.
    const DocumentID shown = !place.shown.isEmpty() ? first : (place.currentInView ? currentDocId() : DocumentID());
    const int shownRow = rows.value(shown, -1);
    if (shownRow >= 0) {
        static_cast<DBTableView*>(mTable)->settleGeometries();
        const QRect at = mTable->visualRect(mModel->index(shownRow, 0));
        if (!mTable->viewport()->rect().contains(at))
            mTable->scrollTo(mModel->index(shownRow, 0), QAbstractItemView::PositionAtCenter);
    }
}

void DBView::showRows(const ListPlace::RowRanges& ranges)
{
    if (ranges.isEmpty())
        return;
    const int first = ranges.first().first;
    const int last = qMin(ranges.last().last, mModel->rowCount() - 1);
    if (first < 0 || last < first)
        return;
    static_cast<DBTableView*>(mTable)->settleGeometries();
    // The last row brought in view, then the first: the first at the top when they don't all fit.
    mTable->scrollTo(mModel->index(last, 0), QAbstractItemView::EnsureVisible);
    mTable->scrollTo(mModel->index(first, 0), QAbstractItemView::EnsureVisible);
}

void DBView::settleScrollBars()
{
    // The scroll area shows or hides its bars from a queued call once the rows are laid out:
    // done now, the rows are painted once, at the width they keep.
    if (!mTable->isVisible())
        return;
    mTable->doItemsLayout();
    QCoreApplication::sendPostedEvents(mTable, QEvent::MetaCall);
}

QList<DocumentID> DBView::selectedDocIds() const
{
    // In selection order, then those selected otherwise, by row. The rows are walked once, the
    // documents picked one by one looked up in a table of their own: no set or sort of a node
    // per document (for a million, those took over a second).
    const QItemSelection selection = mTable->selectionModel()->selection();
    std::vector<bool> rowTaken(size_t(mModel->rowCount()), false);
    QHash<long long, int> picked;
    for (const DocumentID& id : mPlace.pickOrder()) {
        if (id.typeDocument() == mModel->typeDocument() && !picked.contains(id.sqlId()))
            picked.insert(id.sqlId(), picked.size());
    }
    QVector<int> pickedRows(picked.size(), -1);
    int count = 0;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (rowTaken[size_t(row)])
                continue;
            rowTaken[size_t(row)] = true;
            ++count;
            const auto found = picked.constFind(mModel->documentId(row).sqlId());
            if (found != picked.constEnd())
                pickedRows[*found] = row;
        }
    }
    QList<DocumentID> ids;
    ids.reserve(count);
    for (int row : qAsConst(pickedRows)) {
        if (row >= 0) {
            ids << mModel->documentId(row);
            rowTaken[size_t(row)] = false;
        }
    }
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (rowTaken[size_t(row)]) {
                rowTaken[size_t(row)] = false;
                ids << mModel->documentId(row);
            }
        }
    }
    ids.reserve(ids.size() + mPlace.rowsBeyondCount());
    for (const ListPlace::RowRange& range : mPlace.rowsBeyond()) {
        for (int row = range.first; row <= range.last; ++row) {
            const DocumentID id = mModel->documentIdRead(row);
            if (id.isValid())
                ids << id;
        }
    }
    return ids;
}

void DBView::setSelectedDocIds(const QList<DocumentID>& ids)
{
    const QHash<DocumentID, int> rows = mModel->fetchDocuments(ids);
    const DocumentID first = firstListed(ids, rows);
    ListPlace selection;
    selection.selectIds(ids);
    const ListPlace::RowRanges ranges = selection.selectedRows(INT_MAX, rows);
    // Several documents: the first of them in the list's order current, in view with the others.
    selectRows(ranges, ids.size() > 1 && !ranges.isEmpty() ? ranges.first().first : rows.value(first, -1), ids, rows);
    if (ids.size() > 1)
        showRows(ranges);
    else if (first.isValid())
        mTable->scrollTo(mModel->index(rows.value(first), 0));
}

void DBView::selectRows(const ListPlace::RowRanges& ranges, int currentRow, const QList<DocumentID>& order,
                        const QHash<DocumentID, int>& rows)
{
    QItemSelectionModel* selection = mTable->selectionModel();
    // The picks forgotten first: the rows deselected are not looked up one by one.
    mPlace.clearPicks();
    mPlace.setRowsBeyond({});
    selection->clearSelection();
    const int lastColumn = mModel->columnCount() - 1;
    if (lastColumn < 0)
        return;
    if (currentRow >= mModel->rowCount())
        mModel->ensureRowFetched(currentRow);
    if (currentRow >= 0 && currentRow < mModel->rowCount())
        selection->setCurrentIndex(mModel->index(currentRow, 0), QItemSelectionModel::NoUpdate);
    // The order given is the order of the picks, for a few rows (the others go by row).
    if (ListPlace::countOf(ranges) <= ORDERED_SELECTION_MAX) {
        for (const DocumentID& id : order) {
            if (rows.contains(id))
                mPlace.picked(id);
        }
    }
    // Whole rows in one change, one range per run of rows: Qt's expansion of ranges to rows
    // (QItemSelectionModel::Rows) merges each into the others, which is quadratic. Only the rows
    // fetched: the others as they are fetched.
    const ListPlace::RowRanges fetched = mPlace.keepBeyond(ranges, mModel->rowCount());
    QItemSelection selected;
    selected.reserve(fetched.size());
    for (const ListPlace::RowRange& range : fetched)
        selected.append(QItemSelectionRange(mModel->index(range.first, 0), mModel->index(range.last, lastColumn)));
    selection->select(selected, QItemSelectionModel::Select);
    emitSelectionCount();
}

void DBView::selectFetchedRows(const ListPlace::RowRanges& ranges)
{
    const int lastColumn = mModel->columnCount() - 1;
    if (ranges.isEmpty() || lastColumn < 0)
        return;
    // The whole selection given again, merged, in one range per run of rows: a selection added
    // to another is kept apart by Qt, and each later change or reading of the selection merges
    // the two parts, each range of one against each of the other (quadratic).
    const ListPlace::RowRanges merged = ListPlace::normalized(selectedRanges() + ranges);
    QItemSelection selected;
    selected.reserve(merged.size());
    for (const ListPlace::RowRange& range : merged)
        selected.append(QItemSelectionRange(mModel->index(range.first, 0), mModel->index(range.last, lastColumn)));
    auto* table = static_cast<DBTableView*>(mTable);
    const QScopedValueRollback<bool> own(table->ownChange, true);
    const QScopedValueRollback<bool> placing(mPlacing, true);
    mTable->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
}

ListPlace::RowRanges DBView::selectedRanges() const
{
    ListPlace::RowRanges ranges;
    for (const QItemSelectionRange& range : mTable->selectionModel()->selection()) {
        if (range.left() == 0)
            ranges.append({range.top(), range.bottom()});
    }
    return ListPlace::normalized(ranges);
}

int DBView::currentRow() const
{
    const QModelIndex index = mTable->currentIndex();
    return index.isValid() ? index.row() : -1;
}

bool DBView::setCurrentRow(int row)
{
    if (!mModel->ensureRowFetched(row))
        return false;
    const QModelIndex index = mModel->index(row, 0);
    mPlace.setRowsBeyond({});
    mTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mTable->scrollTo(index);
    return true;
}

DocumentID DBView::currentDocId() const
{
    return mModel->documentId(currentRow());
}

int DBView::selectedCount() const
{
    int count = mPlace.rowsBeyondCount();
    for (const QItemSelectionRange& range : mTable->selectionModel()->selection()) {
        if (range.left() == 0)
            count += range.height();
    }
    return count;
}

void DBView::emitSelectionCount()
{
    emit selectionCountChanged(selectedCount());
}
