/*
 * Feeds a table view with a list of documents read from the local database a page at a time. A
 * reload or a sort goes through readFirstPage(), which reads the first page aside and swaps it in
 * under a model reset; scrolling then adds pages through fetchMore(). mReader holds the ordered
 * ids, which set the row count, while mPages keeps the values of some pages: rowAt() reads a
 * missing page again from its ids, and cellAt() turns a row's values into texts and pictures when
 * first asked. mFetching is set while rows are changed, so that a view's nested request starts no
 * second read. The pages likely to be shown next are warmed by a separate job, held back until a
 * paint when mWarmAfterPaint is set.
 */
#include "DBViewModel.h"

#include "ColumnDef.h"
#include "CurrencyUtils.h"
#include "DBViewHeader.h"
#include "FieldRef.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "ModelViewIndexDef.h"
#include "StringUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {

// Compares the stored type rather than what the value can convert to, so that a text stays a text.
bool isPicture(const QVariant& value)
{
    const int type = value.userType();
    return type == QMetaType::QPixmap || type == QMetaType::QIcon || type == QMetaType::QImage;
}

// A null field counts as false; otherwise QVariant's own rule applies, by which the texts "0" and
// "false" are false as well.
bool isTrue(const QVariant& value)
{
    return value.isValid() && !value.isNull() && value.toBool();
}

// A moment as QLocale().toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat)
// writes it. Qt reads the time zone's file again at each of its two or three conversions of a
// value (a file status asked of the system each time: most of what a list's dates cost); here
// the zone is read again at most once a second and the C library gives the local fields, as
// it gives them to Qt, written in the same format. Qt's own conversion is kept for a format
// that shows the zone and for moments it converts otherwise (before 1970, after 2037).
QString formatLocalDateTime(qint64 msecs)
{
    const QLocale locale;
    thread_local bool formatKnown = false;
    thread_local QLocale formatOf;
    thread_local bool zoneShown = true;
    if (!formatKnown || locale != formatOf) {
        // A t that is part of the format's literal text counts too: it merely sends the value
        // through Qt's slower conversion, with the same result.
        zoneShown = locale.dateTimeFormat(QLocale::ShortFormat).contains(QLatin1Char('t'));
        formatOf = locale;
        formatKnown = true;
    }
    // Qt's local time range through the C library (its TIME_T_MAX).
    const qint64 lastMSecs = Q_INT64_C(2145916799) * 1000;
    if (!zoneShown && msecs >= 0 && msecs <= lastMSecs) {
        thread_local QElapsedTimer zoneRead;
        if (!zoneRead.isValid() || zoneRead.hasExpired(1000)) {
            tzset();
            zoneRead.start();
        }
        // With msecs at least 0 the division and the remainder agree: 1500 gives second 1 and 500
        // ms.
        const time_t seconds = time_t(msecs / 1000);
        tm local;
        if (localtime_r(&seconds, &local)) {
            // tm counts years from 1900 and months from 0. The fields are local already: calling
            // them UTC keeps Qt from converting them, and so from reading the zone again.
            const QDateTime shown(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                                  QTime(local.tm_hour, local.tm_min, local.tm_sec, int(msecs % 1000)), Qt::UTC);
            return locale.toString(shown, QLocale::ShortFormat);
        }
    }
    return locale.toString(QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime(), QLocale::ShortFormat);
}

// Gives the text for a value without a second conversion. Null gives an empty text, which
// makeCells() leaves out together with its separating space.
QString formatValue(const QVariant& value, int code)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (code) {
    case FormatingValueProperty::DISPLAY_TEXT: {
        QString text = value.toString();
        // Each break becomes one space, so "a\r\nb" shows with two. The text stays on one line,
        // which the cells' delegate needs to draw it by its shortcut.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    case FormatingValueProperty::DISPLAY_DATETIME: {
        bool ok = false;
        // A value that is no number is shown as it is rather than as the date 0 would give.
        const qint64 msecs = value.toLongLong(&ok);
        if (!ok)
            return value.toString();
        return formatLocalDateTime(msecs);
    }
    case FormatingValueProperty::DISPLAY_INTEGER:
        return QString::number(value.toLongLong());
    case FormatingValueProperty::DISPLAY_AMOUNT:
        return CurrencyUtils::formatAmount(value.toDouble(), 2);
    default:
        return value.toString();
    }
}

} // namespace

DBViewModel::DBViewModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Ids read on the reading thread for the first page: it takes them.
    mReader.setReceiver(this, [this]() { readFirstPage(mReadingReload); });
    mReader.setPreviewReceiver([this](const QVector<long long>& ids) { showPreview(ids); });
    // Passing the model as context ends the connection with it. Other databases may close
    // meanwhile, hence the comparison with the reader's own.
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::databaseClosing, this,
            [this](const LocalSqlDatabase* database) {
                if (database == mReader.database())
                    releaseDatabase();
            });
}

// Stops the reads under way, then empties the model inside a reset, so that views let go of their
// indexes before the database goes. With no ids left, rowAt() returns before it reaches the
// reader's database.
void DBViewModel::releaseDatabase()
{
    // Nothing fetches through the database any more (a view scrolled while it is torn down).
    mReader.cancelReading();
    mReader.dropRead();
    ListIdReader::cancel(mWarming);
    mWarming.reset();
    beginResetModel();
    mReader.forgetList();
    mPages.clear();
    mPlaced.clear();
    mPlacedFor.reset();
    mReader.forgetPlans();
    mReader.setDatabase(nullptr);
    endResetModel();
}

DBViewModel::~DBViewModel()
{
    ListIdReader::cancel(mWarming);
}

// Keeps the pointer, so the definition must outlive its use here. mPlaced points at the former
// definition's FieldRefs and has to be dropped with it. Nothing is read here: rows come with the
// next reload().
void DBViewModel::setModelViewIndexDef(const ModelViewIndexDef* def)
{
    beginResetModel();
    mDef = def;
    mReader.setViewIndexDef(def);
    mReader.forgetList();
    mPages.clear();
    mPlaced.clear();
    mPlacedFor.reset();
    endResetModel();
}

void DBViewModel::setThumbnailSize(int size)
{
    if (size == mThumbnailSize)
        return;
    mThumbnailSize = size;
    // Rows in the kept pages get their new pictures now; the others get theirs at the new size
    // when loadRows() reads them.
    if (!mPages.isEmpty() && mDef && mDef->displayThumbnail()) {
        for (QVector<Row>& page : mPages.pages())
            loadThumbnails(page);
        // Thumbnails are the vertical header's decoration, so it is the header, not the cells,
        // that has to be repainted.
        emit headerDataChanged(Qt::Vertical, 0, mReader.ids().size() - 1);
    }
}


void DBViewModel::dropRowsLater()
{
    // The rows replaced are freed once the new ones are on screen: after the window's paint,
    // which is posted at low priority.
    struct RowsToFree : QEvent
    {
        // The event carries the rows and needs no handler: Qt deletes it after delivery, or with
        // the model if that goes first, and the rows are freed with it.
        explicit RowsToFree(Pages::Pages&& rows) : QEvent(QEvent::None), rows(std::move(rows)) {}
        Pages::Pages rows;
    };
    if (!mPages.isEmpty())
        QCoreApplication::postEvent(this, new RowsToFree(mPages.takeAll()), Qt::LowEventPriority - 1);
    forgetRows();
}

// Ids and pages go together: a page is found by row number, which means nothing without the ids it
// was read for.
void DBViewModel::forgetRows()
{
    mReader.forgetIds();
    mPages.clear();
}

// A list's rows set aside: the ids and the pages read for them. A new one is empty, so swapping
// with it takes the model's rows away without copying them.
struct DBViewModel::HeldRows
{
    ListReader::Ids ids;
    Pages pages {PAGE_SIZE, KEPT_PAGES};
};

// Exchanges both halves at once so that they never belong to different lists. A second call with
// the same argument undoes the first. No signal is sent: the caller either puts the rows back or
// announces a reset.
void DBViewModel::swapRows(HeldRows& held)
{
    mReader.swapIds(held.ids);
    mPages.swap(held.pages);
}

// The wish for every id adds up: a plain reload that supersedes one made with allIds still reads
// them all. readFirstPage() clears it once a read has ended.
bool DBViewModel::reload(bool allIds)
{
    mReader.setAllIdsWanted(mReader.allIdsWanted() || allIds);
    return readFirstPage(true);
}

// Reads the first page for a reload or a sort. When the ids are read on another thread it returns
// true with the former rows still shown, and the reader's receiver calls it again once they are
// in. False means that the read failed and the list is now empty.
bool DBViewModel::readFirstPage(bool reload)
{
    // A sort made while a reload is being read takes over its duties: the count is dropped and
    // requestFinished() is emitted at the end. This has to be asked before cancelReading() ends
    // that read.
    const bool finishesReload = reload || (mReader.isReading() && mReadingReload);
    mReader.cancelReading();
    ListIdReader::cancel(mWarming);
    mWarming.reset();
    // When held, warming waits for paintedRows(), so that it does not compete with the first
    // display of the new rows.
    mWarmHeld = mWarmAfterPaint;
    bool ok = false;
    {
        const QScopedValueRollback<bool> fetching(mFetching, true);
        // The new rows are read aside: the list shows the former ones until they are in.
        HeldRows shown;
        swapRows(shown);
        // Not counted until asked (countRows): a first page shorter than a page is the whole
        // list. A sort keeps the count, unless it supersedes a reload still being read: the rows
        // shown are then the former list's, or the new one's first page alone.
        mReader.setTotal(finishesReload ? -1 : shown.ids.total);
        if (finishesReload)
            stopCounting();
        mReader.setLastError(QString());
        mReader.setWaiting(false);
        mReader.setPreviewWanted(reload);
        // A sort keeps the base the last reload built; a failed buildBase() skips the page.
        ok = (!reload || mReader.buildBase()) && fetchPage();
        mReader.setPreviewWanted(false);
        // Not a failure: the ids are still being read elsewhere. What was begun goes into partial
        // and is thrown away, and the former rows come back without a reset, since views never saw
        // them leave.
        if (!ok && mReader.isWaiting()) {
            HeldRows partial;
            swapRows(partial);
            swapRows(shown);
            mReadingReload = finishesReload;
            mReadingShown = true;
        } else {
            // After a real failure the list is empty and counted as 0, so that totalRowCount()
            // does not ask for a count.
            if (!ok) {
                forgetRows();
                mReader.setTotal(0);
            }
            mReader.setAllIdsWanted(false);
            mReader.dropRead();
            // The new rows step aside once more so that beginResetModel() runs with the rows the
            // views know. They are swapped in between the two reset calls, after the former ones
            // were handed to dropRowsLater().
            HeldRows read;
            swapRows(read);
            swapRows(shown);
            beginResetModel();
            dropRowsLater();
            swapRows(read);
            endResetModel();
        }
    }
    if (mReader.isReading()) {
        emit readingChanged(true, !finishesReload);
        return true;
    }
    // The end of reading is announced only if its start was, so listeners get the two in pairs.
    if (mReadingShown) {
        mReadingShown = false;
        emit readingChanged(false, false);
    }
    if (finishesReload)
        emit requestFinished();
    return ok;
}

// Shows the ids that arrive ahead of the rest of a first page read away. readFirstPage() replaces
// these rows when the read ends.
void DBViewModel::showPreview(const QVector<long long>& ids)
{
    // A preview is of use only while its read is awaited; one that comes late, or during another
    // change of the rows, is dropped.
    if (!mReader.isReading() || !mReader.isWaiting() || mFetching)
        return;
    QVector<Row> rows;
    // Values are read before the reset: if that fails, the former rows stay on screen.
    if (!loadRows(ids, rows))
        return;
    const QScopedValueRollback<bool> fetching(mFetching, true);
    beginResetModel();
    dropRowsLater();
    // The page alone, counted as such until every id is in: nothing further is fetched meanwhile.
    mReader.setTotal(-1);
    // No key to go on from is needed: canFetchMore() refuses while the read goes on, and the rows
    // are replaced after it.
    mReader.appendPage(ids, QVariant(), -1);
    mPages.keep(0, std::move(rows));
    endResetModel();
}

// Finds the documents' rows and, when every id is known, makes the model long enough to hold them
// and the rowsKept first rows. Otherwise no row is fetched and the caller gets the rows found so
// far.
QHash<DocumentID, int> DBViewModel::fetchDocuments(const QList<DocumentID>& ids, int rowsKept)
{
    int last = -1;
    const QHash<DocumentID, int> rows = rowsOfDocuments(ids, &last);
    if (!mReader.isAllIdsRead())
        return rows;
    // With the last document at row 12, rowsKept 300 and 250 ids, last becomes max(12, 250 - 1) =
    // 249. With no ids and no document found it stays -1.
    last = qMax(last, qMin(rowsKept, mReader.sortedIds().size()) - 1);
    if (last >= 0)
        ensureRowFetched(last);
    return rows;
}


// A negative total means not counted yet. The count is put off until someone asks, hence the cast
// in a const method.
int DBViewModel::totalRowCount() const
{
    if (mReader.total() < 0)
        const_cast<DBViewModel*>(this)->countRows();
    return mReader.total();
}


// The order comes from the first reference of the column's first field; other values shown in the
// same cell play no part. Without a valid column or a base the expression is empty.
QString DBViewModel::orderByExpression() const
{
    if (!mDef || mSortColumn < 0 || mSortColumn >= mDef->columnCount() || !mReader.base().definition)
        return QString();
    const ColumnDef* column = mDef->columns().at(mSortColumn);
    if (column->fieldDefs().isEmpty() || column->fieldDefs().first()->fieldRefs().isEmpty())
        return QString();
    const FieldRef& ref = column->fieldDefs().first()->fieldRefs().first();
    return mReader.orderBy(ref.sortKey(), ref.fieldName(), ref.sqlRequest());
}


// Hands the reader the model's current sort. It is called before ids are read or warmed, because
// the sort column may be chosen before there is any base to build an expression from.
void DBViewModel::applySort()
{
    ListReader::Sort sort;
    sort.order = orderByExpression();
    sort.descending = mSortOrder == Qt::DescendingOrder;
    if (mDef && mSortColumn >= 0 && mSortColumn < mDef->columnCount()) {
        const ColumnDef* column = mDef->columns().at(mSortColumn);
        if (!column->fieldDefs().isEmpty() && !column->fieldDefs().first()->fieldRefs().isEmpty())
            sort.source = column->fieldDefs().first()->fieldRefs().first().sortSource();
    }
    mReader.setSort(sort);
}

// Reads the ids that follow lastKey in the current order; a limit of -1 asks for all that remain.
// With wholeRead the caller gets a request to run elsewhere, as fetchAllIds(then) does.
bool DBViewModel::readNextIds(int limit, QVector<long long>& ids, QVariant& lastKey, ListIdReader::Request* wholeRead)
{
    applySort();
    return mReader.readNextIds(limit, ids, lastKey, wholeRead);
}

// Adds the next page without announcing it, so it must run where a reset covers the change, as in
// readFirstPage(). Having nothing left to read counts as success.
bool DBViewModel::fetchPage()
{
    const int first = mReader.ids().size();
    const int limit = mReader.listIds().nextPageSize(PAGE_SIZE);
    if (limit <= 0)
        return true;
    QVector<long long> ids;
    QVariant key = mReader.lastKey();
    QVector<Row> rows;
    // Ids and key stay local until the values are read too: a failure leaves the list as it was,
    // ready to go on from the same key.
    if (!readNextIds(limit, ids, key) || !loadRows(ids, rows))
        return false;
    mReader.appendPage(ids, key, limit);
    mPages.keep(first, std::move(rows));
    mLastPageRead = first / PAGE_SIZE;
    warmFrom(mReader.ids().size());
    return true;
}

// Brings in every remaining id but no values: rowAt() reads those when a row is shown. Returns
// whether the list is complete.
bool DBViewModel::fetchAllIds()
{
    const bool allRead = mReader.listIds().isEveryRowRead();
    if (!mReader.isBaseValid() || mFetching || allRead)
        return allRead;
    const QScopedValueRollback<bool> fetching(mFetching, true);
    QVector<long long> ids;
    // The total may be -1 here, which would make the size negative.
    ids.reserve(qMax(mReader.total() - mReader.ids().size(), 0));
    QVariant key = mReader.lastKey();
    if (!readNextIds(-1, ids, key))
        return false;
    // The end was reached without a row: the rows at hand are the whole list. It also keeps an
    // empty range out of beginInsertRows().
    if (ids.isEmpty()) {
        mReader.setTotal(mReader.ids().size());
        return true;
    }
    const int first = mReader.ids().size();
    beginInsertRows(QModelIndex(), first, first + ids.size() - 1);
    // Every row is read: counted (when it was not yet).
    mReader.appendPage(ids, key, -1);
    endInsertRows();
    return true;
}

// Reads the remaining ids away from this thread where it can. The callback runs before the return
// when there is nothing to read away or the job is done at once, otherwise after the job's ids are
// taken.
void DBViewModel::fetchAllIds(const std::function<void()>& then)
{
    const bool allRead = mReader.listIds().isEveryRowRead();
    ListIdReader::Request request;
    QVector<long long> none;
    QVariant key;
    // Nothing to read, the ids at hand, or rows being read (the rows shown are taken as they are).
    if (!mReader.isBaseValid() || mFetching || mReader.isReading() || allRead || mReader.isSortedIdsRead()
        || !readNextIds(-1, none, key, &request)) {
        if (!mReader.isReading())
            fetchAllIds();
        then();
        return;
    }
    const ListIdReader::Handle job = mReader.readRestAway(request, this, [this, then](ListIdReader::Job& read) {
        takeAllIds(read);
        mReadingShown = false;
        emit readingChanged(false, false);
        then();
    });
    // A handle means the job is already finished and its receiver is not awaited; the ids are
    // taken here.
    if (job) {
        takeAllIds(*job);
        then();
        return;
    }
    // The rows shown stay; a reload or a sort meanwhile supersedes the read.
    mReadingReload = false;
    mReadingShown = true;
    emit readingChanged(true, false);
}

void DBViewModel::takeAllIds(ListIdReader::Job& job)
{
    bool stale = false;
    if (!mReader.takeAll(job, stale)) {
        // The rows fetched no longer the first of the list (changed meanwhile, its reload to
        // come): the rest is read here.
        if (stale)
            fetchAllIds();
        return;
    }
    // sortedIds() holds the whole list in order and ids() the part of it the model shows; the
    // difference is inserted as new rows.
    if (mReader.sortedIds().size() > mReader.ids().size()) {
        const QScopedValueRollback<bool> fetching(mFetching, true);
        takeSortedIds(mReader.sortedIds().size());
    }
    mReader.setTotal(mReader.ids().size());
}

// Extends the shown ids up to end, exclusive, from those already read. The views' range is
// inclusive, hence end - 1.
void DBViewModel::takeSortedIds(int end)
{
    const int first = mReader.ids().size();
    if (end <= first)
        return;
    beginInsertRows(QModelIndex(), first, end - 1);
    mReader.takeSortedIds(end);
    endInsertRows();
}

// Gives a row's values, reading its page again if it was dropped. The pointer leads into a kept
// page: use it before asking for another row, which may push that page out. Null means the row is
// outside the ids fetched.
const DBViewModel::Row* DBViewModel::rowAt(int row) const
{
    if (row < 0 || row >= mReader.ids().size())
        return nullptr;
    const int page = row / PAGE_SIZE;
    mPages.use(page);
    const Row* kept = mPages.at(row);
    // Filling the cache changes neither the row count nor the order, so it needs no signal and may
    // happen in a const method.
    if (!kept) {
        auto* self = const_cast<DBViewModel*>(this);
        const int first = page * PAGE_SIZE;
        const QVector<long long> ids = mReader.ids().mid(first, qMin(PAGE_SIZE, mReader.ids().size() - first));
        QVector<Row> read;
        if (self->mReader.database())
            self->loadRows(ids, read);
        // A row gone from the database meanwhile shows empty until the next reload.
        QVector<Row> rows(ids.size());
        // Relies on the rows coming back in the order of the ids, with those not found left out.
        // For ids 5, 8, 9 with 8 gone, read holds 5 and 9: row 1 gets an empty row with id 8, and
        // 9 still lands in row 2.
        int next = 0;
        for (int i = 0; i < ids.size(); ++i) {
            if (next < read.size() && read.at(next).id.sqlId() == ids.at(i))
                rows[i] = read.at(next++);
            else
                rows[i].id = DocumentID(mReader.typeDocument(), ids.at(i));
        }
        mPages.setPage(page, rows);
        kept = mPages.at(row);
        // The pages next in the direction the list is scrolled in.
        self->warmFrom(page >= mLastPageRead ? first + PAGE_SIZE : qMax(0, page - WARM_PAGES) * PAGE_SIZE);
        self->mLastPageRead = page;
    }
    return kept;
}

// Reads the values the columns need and appends the rows to out. There may be fewer rows than ids,
// so callers match them by id rather than by position.
bool DBViewModel::loadRows(const QVector<long long>& ids, QVector<Row>& out)
{
    if (ids.isEmpty())
        return true;
    // The fields the list's columns show (a page never reads the texts no column shows, such as
    // descriptions), and their requests.
    QSet<QString> shown;
    // Requests are listed by column, field and reference. makeCells() numbers them by the same
    // walk, so a change of order or condition here must be made there too, or cells show each
    // other's results.
    QVector<ListReader::ColumnRequest> requests;
    if (mDef) {
        for (const ColumnDef* column : mDef->columns()) {
            for (const ColumnDefForField* fieldDef : column->fieldDefs()) {
                for (const FieldRef& ref : fieldDef->fieldRefs()) {
                    if (!ref.fieldName().isEmpty())
                        shown.insert(ref.fieldName());
                    if (!ref.sqlRequest().isEmpty())
                        requests.append({ref.sqlRequest(), ref.fieldName(), ref.firstConversion()});
                }
            }
        }
    }
    QVector<ListReader::RowValues> read;
    if (!mReader.readValues(ids, shown, read))
        return false;
    mReader.runRequests(requests, read, mSubRequestCount);
    QVector<Row> rows(read.size());
    // Only the values are moved in; the rest of the row keeps its defaults, so its cells are made
    // when first shown.
    for (int i = 0; i < read.size(); ++i)
        static_cast<ListReader::RowValues&>(rows[i]) = std::move(read[i]);
    if (mDef && mDef->displayThumbnail())
        loadThumbnails(rows);

    out.append(rows);
    return true;
}

// A wait of 0 only asks whether the job is done. A start still posted counts as warming too.
bool DBViewModel::isWarming() const
{
    return mWarmPosted || (mWarming && !ListIdReader::wait(mWarming, 0));
}

void DBViewModel::warmFrom(int row)
{
    if (!ListReader::isWarmingOn() || row < 0)
        return;
    // The latest row wins: several calls before the timer fires share one start, from the last
    // position.
    mWarmFrom = row;
    if (mWarmPosted || mWarmHeld)
        return;
    mWarmPosted = true;
    QTimer::singleShot(0, this, [this]() {
        mWarmPosted = false;
        // readFirstPage() may have held warming since the timer was set; paintedRows() then starts
        // it.
        if (!mWarmHeld)
            startWarming();
    });
}

// Releases the warming held by readFirstPage(). Later paints return at once, and a timer still
// pending does the start itself.
void DBViewModel::paintedRows()
{
    if (!mWarmHeld)
        return;
    mWarmHeld = false;
    if (!mWarmPosted)
        startWarming();
}

void DBViewModel::startWarming()
{
    // The position is used up even if no warming follows; the next page read sets another.
    const int from = mWarmFrom;
    mWarmFrom = -1;
    if (mFetching)
        return;
    ListIdReader::Request request;
    applySort();
    // Rows whose values are kept are reported to the reader through the callback. The former job
    // is cancelled only once there is a request to replace it.
    if (!mReader.warmRequest(from, WARM_PAGES * PAGE_SIZE, [this](int row) { return mPages.holds(row); }, request))
        return;
    ListIdReader::cancel(mWarming);
    mWarming = ListIdReader::warm(request);
}

// Turns a row's raw values into what its cells show. The row is marked made even without a
// definition; it then has no cells and cellAt() gives null.
void DBViewModel::makeCells(const Row& row) const
{
    row.cellsMade = true;
    if (!mDef)
        return;
    const QList<ColumnDef*>& columns = mDef->columns();
    // Where each reference's value is, found once for the rows read with the same names (a
    // page's rows share theirs).
    if (mPlacedFor != row.names || mPlaced.size() != columns.size()) {
        mPlaced = QVector<QVector<PlacedRef>>(columns.size());
        int request = 0;
        for (int c = 0; c < columns.size(); ++c) {
            for (const ColumnDefForField* fieldDef : columns.at(c)->fieldDefs()) {
                for (const FieldRef& ref : fieldDef->fieldRefs()) {
                    const QString name = ref.fieldName();
                    // -1 marks a value the row does not have, or a reference without a request.
                    // Request numbers run on across all columns, as loadRows() lists them.
                    mPlaced[c].append({&ref, row.names && !name.isEmpty() ? row.names->value(name, -1) : -1,
                                       ref.sqlRequest().isEmpty() ? -1 : request++, !name.isEmpty()});
                }
            }
        }
        mPlacedFor = row.names;
    }

    row.cells.resize(columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        Cell& cell = row.cells[c];
        cell = Cell();
        QString display;
        bool hasText = false;
        bool firstValue = true;
        for (const PlacedRef& place : qAsConst(mPlaced.at(c))) {
            const FieldRef& ref = *place.ref;
            const QVariant raw = place.at >= 0 ? row.values.at(place.at) : QVariant();
            QVariant value = ref.firstConversion() ? ref.firstConversion()(raw) : raw;
            // A request's result replaces the field's value if there is no field, or if the field
            // is true. With both, a field of 0 is shown itself while a field of 1 shows the
            // request's result.
            if (place.request >= 0 && (!place.hasField || isTrue(value)))
                value = place.request < row.requested.size() ? row.requested.at(place.request) : QVariant();
            QString text;
            if (ref.secondConversion()) {
                const QVariant shown = ref.secondConversion()(value);
                if (isPicture(shown)) {
                    // A cell has room for one picture: the first is kept and later ones are
                    // ignored.
                    if (!cell.decoration.isValid())
                        cell.decoration = shown;
                } else {
                    text = shown.toString();
                }
            } else {
                text = formatValue(value, ref.valueKind());
            }
            // Empty texts add no space: "12", "" and "kg" give "12 kg".
            if (!text.isEmpty()) {
                if (hasText)
                    display += QLatin1Char(' ');
                display += text;
                hasText = true;
            }
            if (ref.toolTipFunction()) {
                const QString tip = ref.toolTipFunction()(value);
                if (!tip.isEmpty())
                    cell.toolTip += (cell.toolTip.isEmpty() ? QString() : QStringLiteral("\n")) + tip;
            }
            // The cell's value and colour come from its first reference, whatever the others show;
            // the value is taken after the first conversion and the request.
            if (firstValue) {
                if (ref.colorFunction()) {
                    const QVariant color = ref.colorFunction()(value);
                    if (color.value<QColor>().isValid())
                        cell.foreground = color;
                }
                cell.value = value;
                firstValue = false;
            }
        }
        cell.display = display;
    }
}

QPixmap DBViewModel::thumbnail(const QString& file, int size, bool square)
{
    QPixmap picture;
    // The file goes in last: a %1 in its name would be taken for a place marker by a later arg().
    const QString key = QStringLiteral("nexadb_thumb_%1_%2_%3").arg(size).arg(square).arg(file);
    if (QPixmapCache::find(key, &picture))
        return picture;
    const QPixmap source(file);
    // A file that cannot be read gives a null picture, which is not cached, so it is tried again
    // next time.
    if (source.isNull())
        return picture;
    if (!square) {
        picture = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        // The shorter side is brought to size and the middle cut out: a 400 x 200 picture at size
        // 100 becomes 200 x 100, then is copied from x = 50.
        const QPixmap filled = source.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        picture = filled.copy((filled.width() - size) / 2, (filled.height() - size) / 2, size, size);
    }
    QPixmapCache::insert(key, picture);
    return picture;
}

// Needs an open database, for the paths and for the folder that relative ones start from. Paths
// are asked for all rows at once; a row without a readable picture gets the default image, or none
// if there is none.
void DBViewModel::loadThumbnails(QVector<Row>& rows)
{
    const int size = mThumbnailSize > 0 ? mThumbnailSize : DBViewHeader::DEFAULT_THUMBNAIL_SIZE;
    QVector<long long> ids;
    ids.reserve(rows.size());
    for (const Row& row : rows)
        ids << row.id.sqlId();
    const QHash<long long, QString> paths = mReader.picturePaths(ids);
    const QDir projectDir = QFileInfo(mReader.database()->filePath()).dir();
    const QPixmap fallback = mDefaultImagePath.isEmpty() ? QPixmap() : thumbnail(mDefaultImagePath, size, mSquare);
    for (Row& row : rows) {
        QPixmap picture;
        const QString file = paths.value(row.id.sqlId());
        if (!file.isEmpty())
            picture = thumbnail(QDir::isAbsolutePath(file) ? file : projectDir.filePath(file), size, mSquare);
        row.thumbnail = picture.isNull() ? fallback : picture;
    }
}

// Reads changed documents again where their values are kept and tells the views about all those
// listed. The order of the rows is left as it is.
void DBViewModel::refreshDocuments(const QList<DocumentID>& ids)
{
    if (!mReader.isBaseValid())
        return;
    // Rows kept are read again; the others are read when shown.
    QVector<long long> kept;
    QVector<int> rowsOf;
    for (const DocumentID& id : ids) {
        const int row = rowOfDocument(id);
        if (row >= 0 && mPages.holds(row)) {
            kept << id.sqlId();
            rowsOf << row;
        }
    }
    if (!kept.isEmpty()) {
        QVector<Row> rows;
        loadRows(kept, rows);
        for (const Row& read : qAsConst(rows)) {
            // Found again by id, since rows gone from the database are missing from the result.
            // The copy also clears cellsMade, so the cells are made anew from the new values.
            if (Row* kept = mPages.find(rowOfDocument(read.id)))
                *kept = read;
        }
    }
    for (const DocumentID& id : ids) {
        const int row = rowOfDocument(id);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

// Takes removed documents off the list without reading it again. Returns false, with nothing
// changed, when none of them is among the rows shown or the rows are being changed.
bool DBViewModel::leaveOut(const QList<DocumentID>& ids)
{
    QSet<long long> gone;
    for (const DocumentID& id : ids) {
        // Ids are unique within one document type only: another type's document may have the same
        // number.
        if (id.typeDocument() == mReader.typeDocument())
            gone.insert(id.sqlId());
    }
    const auto isGone = [&gone](long long id) { return gone.contains(id); };
    if (gone.isEmpty() || mFetching || std::none_of(mReader.ids().cbegin(), mReader.ids().cend(), isGone))
        return false;
    // A count made before the removal is not the list's.
    stopCounting();
    beginResetModel();
    // The reader goes first: the pages are then fitted to the ids that remain.
    mReader.leaveOut(isGone);
    mPages.leaveOut(mReader.ids(), isGone);
    endResetModel();
    return true;
}

// Makes the model long enough to contain the row; its values may still have to be read by rowAt().
// False if the row is beyond the list or cannot be reached.
bool DBViewModel::ensureRowFetched(int row)
{
    if (row < 0 || (mReader.total() >= 0 && row >= mReader.total()))
        return false;
    if (row >= mReader.ids().size() && mReader.isAllIdsRead() && !mFetching && row < mReader.sortedIds().size()) {
        // Every id is read: those up to the row's page are taken at once, their values read when shown.
        const QScopedValueRollback<bool> fetching(mFetching, true);
        // Rounded up to whole pages: if PAGE_SIZE were 100, row 250 would take the ids up to (2 +
        // 1) * 100 = 300, or to the list's end.
        takeSortedIds(qMin(mReader.sortedIds().size(), (row / PAGE_SIZE + 1) * PAGE_SIZE));
        return true;
    }
    while (row >= mReader.ids().size()) {
        const int before = mReader.ids().size();
        fetchMore(QModelIndex());
        // fetchMore() may refuse or fail; without this test the loop would never end.
        if (mReader.ids().size() == before)
            return false;
    }
    return true;
}

QVariant DBViewModel::rowValue(int row, const QString& name) const
{
    const Row* found = rowAt(row);
    return found ? found->value(name) : QVariant();
}

int DBViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mReader.ids().size();
}

int DBViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !mDef ? 0 : mDef->columnCount();
}

const DBViewModel::Cell* DBViewModel::cellAt(const QModelIndex& index) const
{
    // An index of another model, such as a proxy, has rows that do not match the ids here.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const Row* found = rowAt(index.row());
    if (!found)
        return nullptr;
    const Row& row = *found;
    if (!row.cellsMade)
        makeCells(row);
    return index.column() < row.cells.size() ? &row.cells.at(index.column()) : nullptr;
}

// Numbers go right by the first reference's kind, a picture without text is centred, the rest goes
// left. It needs a definition, which any cell from cellAt() implies.
int DBViewModel::alignmentOf(int column, const Cell& cell) const
{
    const ColumnDef* def = mDef->columns().at(column);
    int kind = 0;
    if (!def->fieldDefs().isEmpty() && !def->fieldDefs().first()->fieldRefs().isEmpty())
        kind = def->fieldDefs().first()->fieldRefs().first().valueKind();
    if (kind == FormatingValueProperty::DISPLAY_INTEGER || kind == FormatingValueProperty::DISPLAY_AMOUNT)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (cell.display.toString().isEmpty() && cell.decoration.isValid())
        return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}

// Gives the delegate in one call what data() would give role by role. The pointers lead into the
// kept row, so they are to be used before another row is asked for.
bool DBViewModel::shownCell(const QModelIndex& index, ShownCell& shown) const
{
    const Cell* cell = cellAt(index);
    if (!cell)
        return false;
    shown.display = &cell->display;
    shown.decoration = &cell->decoration;
    shown.foreground = &cell->foreground;
    shown.alignment = alignmentOf(index.column(), *cell);
    return true;
}

QVariant DBViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mReader.ids().size())
        return QVariant();
    // Answered before cellAt(), so asking for ids, as a selection may do for many rows, makes no
    // cells.
    if (role == DocumentIdRole)
        return QVariant::fromValue(documentId(index.row()));
    const Cell* found = cellAt(index);
    if (!found)
        return QVariant();
    const Cell& cell = *found;
    switch (role) {
    case Qt::DisplayRole:
        return cell.display;
    case Qt::ToolTipRole:
        // A cell's text is the row's data: its tooltip shows it as typed, never as markup.
        if (!cell.toolTip.isEmpty())
            return StringUtils::plainToolTip(cell.toolTip);
        // Without a tooltip of its own, a text of more than 40 characters serves as one, as it may
        // be cut short in the cell: 40 give none, 41 do.
        return cell.display.toString().size() > 40 ? QVariant(StringUtils::plainToolTip(cell.display.toString()))
                                                   : QVariant();
    case Qt::DecorationRole:
        return cell.decoration;
    case Qt::ForegroundRole:
        return cell.foreground;
    case ValueRole:
        return cell.value;
    case Qt::TextAlignmentRole:
        return alignmentOf(index.column(), cell);
    default:
        return QVariant();
    }
}

QVariant DBViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && mDef && section >= 0 && section < mDef->columnCount())
            return mDef->columns().at(section)->headerText();
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const bool thumbnails = mDef && mDef->displayThumbnail();
    // The section is checked against the ids because rowAt() gives null outside them.
    if (role == Qt::DecorationRole && thumbnails && section >= 0 && section < mReader.ids().size())
        return QVariant(rowAt(section)->thumbnail);
    // Rows are numbered from 1. Beside thumbnails the text is empty rather than absent.
    if (role == Qt::DisplayRole)
        return thumbnails ? QVariant(QString()) : QVariant(section + 1);
    return QVariant();
}

Qt::ItemFlags DBViewModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Refuses while rows are being changed or a first page is read away: a page added then would
// belong to a list about to be replaced.
bool DBViewModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && mReader.isBaseValid() && !mFetching && !mReader.isReading()
        && !mReader.listIds().isEveryRowRead();
}

// Adds the next page as views scroll. Everything is read before beginInsertRows(), because the
// number of rows to announce is known only then and a failed read must announce none.
void DBViewModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Views and model testers may ask again while the insert is announced: the page read
    // here is not in the model before endInsertRows().
    const QScopedValueRollback<bool> fetching(mFetching, true);
    const int first = mReader.ids().size();
    const int limit = mReader.listIds().nextPageSize(PAGE_SIZE);
    QVector<long long> ids;
    QVariant key = mReader.lastKey();
    QVector<Row> rows;
    if (!readNextIds(limit, ids, key) || ids.isEmpty() || !loadRows(ids, rows)) {
        mReader.setTotal(mReader.ids().size());  // stop asking for rows that cannot be read
        return;
    }
    beginInsertRows(QModelIndex(), first, first + ids.size() - 1);
    // A short page is the end of a list not counted yet.
    mReader.appendPage(ids, key, limit);
    mPages.keep(first, std::move(rows));
    endInsertRows();
    mLastPageRead = first / PAGE_SIZE;
    warmFrom(mReader.ids().size());
}

void DBViewModel::sort(int column, Qt::SortOrder order)
{
    if (column == mSortColumn && order == mSortOrder)
        return;
    // Kept even when there is no base yet: the first reload then reads in this order.
    mSortColumn = column;
    mSortOrder = order;
    if (!mReader.isBaseValid())
        return;
    readFirstPage(false);
}

bool DBViewModel::isConcernedBy(const QString& tableName, const QVector<long long>& ids)
{
    // A list reading a page: read again (its rows may be read from before the change).
    return mFetching || mReader.isConcernedBy(tableName, ids);
}
