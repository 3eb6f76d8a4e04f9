#include <QSet>
#include "DBViewModel.h"

#include "AdvancedSearchProperties.h"
#include "ColumnDef.h"
#include "CurrencyUtils.h"
#include "DBViewHeader.h"
#include "DocumentDef.h"
#include "Errorable.h"
#include "FieldRef.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "ModelViewIndexDef.h"
#include "NetSqlTableLocalized.h"
#include "SortKeyGaps.h"
#include "SortKeys.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "StringUtils.h"
#include "TableFTS_Match.h"
#include "TableResourceFile.h"

#include <QCollator>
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
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Steps of a statement's plan (planSays).
const QLatin1String TEMP_B_TREE("TEMP B-TREE");
const QLatin1String COVERING_INDEX("COVERING INDEX");
// Ids up to this are marked in a table of bits to be found among a list's ids.
const long long MARKED_IDS_MAX = 16 * 1024 * 1024;

bool isPicture(const QVariant& value)
{
    const int type = value.userType();
    return type == QMetaType::QPixmap || type == QMetaType::QIcon || type == QMetaType::QImage;
}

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
        const time_t seconds = time_t(msecs / 1000);
        tm local;
        if (localtime_r(&seconds, &local)) {
            const QDateTime shown(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                                  QTime(local.tm_hour, local.tm_min, local.tm_sec, int(msecs % 1000)), Qt::UTC);
            return locale.toString(shown, QLocale::ShortFormat);
        }
    }
    return locale.toString(QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime(), QLocale::ShortFormat);
}

QString formatValue(const QVariant& value, int code)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (code) {
    case FormatingValueProperty::DISPLAY_TEXT: {
        QString text = value.toString();
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    case FormatingValueProperty::DISPLAY_DATETIME: {
        bool ok = false;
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

// A sub-request with its placeholders made parameters: "%id%" and "%result%" become '?',
// `order` lists which one each '?' stands for (true: %result%).
struct SubRequest
{
    QString sql;
    QList<bool> order;
};

SubRequest parseSubRequest(const QString& text)
{
    static const QString ID = QStringLiteral("%id%");
    static const QString RESULT = QStringLiteral("%result%");
    SubRequest request;
    int position = 0;
    while (position < text.size()) {
        const int idAt = text.indexOf(ID, position);
        const int resultAt = text.indexOf(RESULT, position);
        if (idAt < 0 && resultAt < 0)
            break;
        const bool isResult = idAt < 0 || (resultAt >= 0 && resultAt < idAt);
        const int at = isResult ? resultAt : idAt;
        request.sql += text.midRef(position, at - position) + QLatin1Char('?');
        request.order << isResult;
        position = at + (isResult ? RESULT.size() : ID.size());
    }
    request.sql += text.midRef(position);
    return request;
}

// A field value bound for "%result%": integers only, anything else NULL.
QVariant resultParameter(const QVariant& raw)
{
    if (raw.userType() == QMetaType::Bool)
        return raw.toBool() ? 1 : 0;
    bool ok = false;
    const qlonglong number = raw.toLongLong(&ok);
    if (!ok || raw.isNull())
        return QVariant(QVariant::LongLong);
    return number;
}

// Ids are bound to a list's statements, their number rounded up to a power of two (the slots
// left bound NULL, which IN never matches), so that a few texts, kept prepared, serve every page.
int idSlots(int count)
{
    int slotCount = 1;
    while (slotCount < count)
        slotCount *= 2;
    return slotCount;
}

// "?, ?, ..." for `count` values; made once per count (a power of two, see idSlots).
QString placeholders(int count)
{
    thread_local QHash<int, QString> made;
    auto found = made.constFind(count);
    if (found != made.constEnd())
        return *found;
    QString text;
    text.reserve(3 * count);
    for (int i = 0; i < count; ++i)
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return *made.insert(count, text);
}

std::atomic<bool> gWarming {true};
std::atomic<int> gReadWaitMs {DBViewModel::READ_WAIT_MS};

// `request` read on a reading thread: a keyword search's matches made there first.
ListIdReader::Request withMatches(ListIdReader::Request request, const DocumentFilteringRequester* requester,
                                  const DocumentDef* definition)
{
    if (requester && request.sql.contains(TableFTS_Match::TABLE_NAME)) {
        for (const QPair<QString, QVariantList>& statement : requester->matchStatements(definition))
            request.setup.append({statement.first, statement.second});
    }
    return request;
}

} // namespace

void DBViewModel::setWarming(bool on)
{
    gWarming = on;
}

void DBViewModel::setReadWait(int msec)
{
    gReadWaitMs = msec;
}

DBViewModel::DBViewModel(QObject* parent) : QAbstractTableModel(parent)
{
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::databaseClosing, this,
            [this](const LocalSqlDatabase* database) {
                if (database == mDatabase)
                    releaseDatabase();
            });
}

void DBViewModel::releaseDatabase()
{
    // Nothing fetches through the database any more (a view scrolled while it is torn down).
    ListIdReader::cancel(mReading);
    mReading.reset();
    mRead.reset();
    ListIdReader::cancel(mWarming);
    mWarming.reset();
    stopCounting();
    mWarmStatements.clear();
    beginResetModel();
    forgetRows();
    mTotal = 0;
    mBaseValid = false;
    mPlaced.clear();
    mPlacedFor.reset();
    mPlans.clear();
    mDatabase = nullptr;
    endResetModel();
}

DBViewModel::~DBViewModel()
{
    ListIdReader::cancel(mReading);
    ListIdReader::cancel(mWarming);
    ListIdReader::cancel(mCounting);
}

void DBViewModel::setModelViewIndexDef(const ModelViewIndexDef* def)
{
    beginResetModel();
    mDef = def;
    stopCounting();
    mWarmStatements.clear();
    mPlaced.clear();
    mPlacedFor.reset();
    forgetRows();
    mTotal = 0;
    mBaseValid = false;
    endResetModel();
}

void DBViewModel::setDefaultImagePath(const QString& path)
{
    mDefaultImagePath = path;
}

void DBViewModel::setThumbnailSize(int size)
{
    if (size == mThumbnailSize)
        return;
    mThumbnailSize = size;
    if (!mPages.isEmpty() && mDef && mDef->displayThumbnail()) {
        for (QVector<Row>& page : mPages)
            loadThumbnails(page);
        emit headerDataChanged(Qt::Vertical, 0, mIds.size() - 1);
    }
}

long long DBViewModel::effectiveLangId() const
{
    return mLangId >= 0 ? mLangId : GlobalNexaDBEventDispatcher::currentIdLang();
}

bool DBViewModel::fail(const QString& message)
{
    mLastError = message;
    // A list of a closing project has lost its database: nothing to list, and nothing wrong.
    LOG_STREAM(mDatabase ? 2 : 3) << "list of type " << mType << ": " << message;
    return false;
}

QSqlQuery* DBViewModel::statement(const QString& sql)
{
    Errorable error;
    SqlSession* session = SqlSession::get(mDatabase, &error);
    QSqlQuery* query = session ? session->preparedRecent(sql, &error) : nullptr;
    if (!query)
        mLastError = error.errorMessage();
    return query;
}

QVariantList DBViewModel::filterValues(bool withLocalized) const
{
    QVariantList values;
    values.reserve(mBase.whereValues.size() + 3);
    if (withLocalized)
        values << effectiveLangId();
    values << mBase.whereValues;
    return values;
}

bool DBViewModel::buildBase()
{
    mBaseValid = false;
    if (!mDatabase || !mRequester || mType < 0)
        return fail(QStringLiteral("no database, requester or type"));
    if (mRequester->database() != mDatabase)
        mRequester->initRequest(mDatabase, mRequester->synchroContext(), mDef, mRequester->restrictIds());
    Errorable error;
    mWarmStatements.clear();
    if (!mRequester->buildListSql(mType, mProperties, mBase, &error))
        return fail(error.errorMessage());
    mBaseValid = true;
    return true;
}

void DBViewModel::dropRowsLater()
{
    // The rows replaced are freed once the new ones are on screen: after the window's paint,
    // which is posted at low priority.
    struct RowsToFree : QEvent
    {
        explicit RowsToFree(QHash<int, QVector<Row>>&& rows) : QEvent(QEvent::None), rows(std::move(rows)) {}
        QHash<int, QVector<Row>> rows;
    };
    if (!mPages.isEmpty())
        QCoreApplication::postEvent(this, new RowsToFree(std::move(mPages)), Qt::LowEventPriority - 1);
    mPages = QHash<int, QVector<Row>>();
    forgetRows();
}

void DBViewModel::forgetRows()
{
    mIds = QVector<long long>();
    mPages = QHash<int, QVector<Row>>();
    mPageUse.clear();
    mRowOfId = QHash<long long, int>();
    mIndexedRows = 0;
    mLastKey = QVariant();
    mSortedIds = QVector<long long>();
    mSortedIdsRead = false;
    mKeyPaged = false;
    mKeyGroups.clear();
    mGroupPaged = false;
    mGroupAt = 0;
}

struct DBViewModel::HeldRows
{
    QVector<long long> ids;
    QVariant lastKey;
    QVector<long long> sortedIds;
    bool sortedIdsRead = false;
    QHash<int, QVector<Row>> pages;
    QVector<int> pageUse;
    QHash<long long, int> rowOfId;
    int indexedRows = 0;
    int total = 0;
    bool keyPaged = false;
    QVector<KeyGroup> keyGroups;
    bool groupPaged = false;
    int groupAt = 0;
};

void DBViewModel::swapRows(HeldRows& held)
{
    std::swap(mIds, held.ids);
    std::swap(mLastKey, held.lastKey);
    std::swap(mSortedIds, held.sortedIds);
    std::swap(mSortedIdsRead, held.sortedIdsRead);
    std::swap(mPages, held.pages);
    std::swap(mPageUse, held.pageUse);
    std::swap(mRowOfId, held.rowOfId);
    std::swap(mIndexedRows, held.indexedRows);
    std::swap(mTotal, held.total);
    std::swap(mKeyPaged, held.keyPaged);
    std::swap(mKeyGroups, held.keyGroups);
    std::swap(mGroupPaged, held.groupPaged);
    std::swap(mGroupAt, held.groupAt);
}

bool DBViewModel::reload(bool allIds)
{
    mAllIdsWanted = mAllIdsWanted || allIds;
    return readFirstPage(true);
}

bool DBViewModel::readFirstPage(bool reload)
{
    const bool finishesReload = reload || (mReading && mReadingReload);
    ListIdReader::cancel(mReading);
    mReading.reset();
    ListIdReader::cancel(mWarming);
    mWarming.reset();
    mWarmHeld = mWarmAfterPaint;
    bool ok = false;
    {
        const QScopedValueRollback<bool> fetching(mFetching, true);
        // The new rows are read aside: the list shows the former ones until they are in.
        HeldRows shown;
        swapRows(shown);
        // Not counted until asked (countRows): a first page shorter than a page is the whole
        // list. A sort keeps the count.
        mTotal = reload ? -1 : shown.total;
        if (reload)
            stopCounting();
        mLastError.clear();
        mWaiting = false;
        ok = (!reload || buildBase()) && fetchPage();
        if (!ok && mWaiting) {
            HeldRows partial;
            swapRows(partial);
            swapRows(shown);
            mReadingReload = finishesReload;
            mReadingShown = true;
        } else {
            if (!ok) {
                forgetRows();
                mTotal = 0;
            }
            mAllIdsWanted = false;
            mRead.reset();
            HeldRows read;
            swapRows(read);
            swapRows(shown);
            beginResetModel();
            dropRowsLater();
            swapRows(read);
            endResetModel();
        }
    }
    if (mReading) {
        emit readingChanged(true, !finishesReload);
        return true;
    }
    if (mReadingShown) {
        mReadingShown = false;
        emit readingChanged(false, false);
    }
    if (finishesReload)
        emit requestFinished();
    return ok;
}

QHash<DocumentID, int> DBViewModel::fetchDocuments(const QList<DocumentID>& ids, int rowsKept)
{
    int last = -1;
    const QHash<DocumentID, int> rows = rowsOfDocuments(ids, &last);
    if (!mSortedIdsRead || mReading)
        return rows;
    last = qMax(last, qMin(rowsKept, mSortedIds.size()) - 1);
    if (last >= 0)
        ensureRowFetched(last);
    return rows;
}

namespace {

// Ids to be found among a list's ids: marked in a table of bits when they are small enough (a
// million rows are walked), else sorted and searched. An id given twice is marked once.
class MarkedIds
{
public:
    // `highest`: the highest of the ids to mark.
    explicit MarkedIds(long long highest) : mBits(highest <= MARKED_IDS_MAX)
    {
        if (mBits && highest >= 0)
            mMarked.resize(size_t(highest) + 1);
    }
    // Marks `id` (a negative id is none).
    void mark(long long id)
    {
        if (id < 0)
            return;
        if (!mBits) {
            mSorted.push_back(id);
            mSortedReady = false;
            return;
        }
        if (size_t(id) < mMarked.size() && !mMarked[size_t(id)]) {
            mMarked[size_t(id)] = true;
            ++mCount;
        }
    }
    // How many ids are marked.
    int count()
    {
        ready();
        return mBits ? mCount : int(mSorted.size());
    }
    bool has(long long id)
    {
        if (mBits)
            return id >= 0 && size_t(id) < mMarked.size() && mMarked[size_t(id)];
        ready();
        const auto at = std::lower_bound(mSorted.begin(), mSorted.end(), id);
        return at != mSorted.end() && *at == id && !mTaken[size_t(at - mSorted.begin())];
    }
    // Clears `id` (a row found: another row of the same id is not found again); whether it
    // was marked.
    bool take(long long id)
    {
        if (mBits) {
            if (!has(id))
                return false;
            mMarked[size_t(id)] = false;
            --mCount;
            return true;
        }
        ready();
        const auto at = std::lower_bound(mSorted.begin(), mSorted.end(), id);
        if (at == mSorted.end() || *at != id || mTaken[size_t(at - mSorted.begin())])
            return false;
        mTaken[size_t(at - mSorted.begin())] = true;
        return true;
    }

private:
    void ready()
    {
        if (mSortedReady)
            return;
        std::sort(mSorted.begin(), mSorted.end());
        mSorted.erase(std::unique(mSorted.begin(), mSorted.end()), mSorted.end());
        mTaken.assign(mSorted.size(), false);
        mSortedReady = true;
    }
    const bool mBits;
    std::vector<bool> mMarked;
    int mCount = 0;
    std::vector<long long> mSorted;
    // The sorted ids taken, by position.
    std::vector<bool> mTaken;
    bool mSortedReady = true;
};

} // namespace

QHash<DocumentID, int> DBViewModel::rowsOfDocuments(const QList<DocumentID>& ids, int* lastRow) const
{
    if (lastRow)
        *lastRow = -1;
    QHash<DocumentID, int> rows;
    long long highest = -1;
    for (const DocumentID& id : ids) {
        if (id.typeDocument() == mType)
            highest = qMax(highest, id.sqlId());
    }
    if (highest < 0)
        return rows;
    MarkedIds marked(highest);
    for (const DocumentID& id : ids) {
        if (id.typeDocument() == mType)
            marked.mark(id.sqlId());
    }
    int left = marked.count();
    // An id the list holds twice (a filter joining other rows) is found at its first row.
    const auto find = [&](long long id, int row) {
        if (!marked.take(id))
            return false;
        rows.insert(DocumentID(mType, id), row);
        --left;
        return true;
    };
    for (int row = 0; row < mIds.size() && left > 0; ++row)
        find(mIds.at(row), row);
    if (!mSortedIdsRead || mReading)
        return rows;
    for (int row = mIds.size(); row < mSortedIds.size() && left > 0; ++row) {
        if (find(mSortedIds.at(row), row) && lastRow)
            *lastRow = row;
    }
    return rows;
}

ListPlace::RowRanges DBViewModel::rowRangesOf(const QVector<long long>& ids) const
{
    ListPlace::RowRanges ranges;
    if (ids.isEmpty())
        return ranges;
    MarkedIds marked(*std::max_element(ids.cbegin(), ids.cend()));
    for (long long id : ids)
        marked.mark(id);
    const int rowCount = mSortedIdsRead && !mReading ? qMax(mIds.size(), mSortedIds.size()) : mIds.size();
    for (int row = 0; row < rowCount; ++row) {
        if (!marked.has(row < mIds.size() ? mIds.at(row) : mSortedIds.at(row)))
            continue;
        if (!ranges.isEmpty() && ranges.last().last == row - 1)
            ranges.last().last = row;
        else
            ranges.append({row, row});
    }
    return ranges;
}

QVector<long long> DBViewModel::sqlIdsOfRows(const ListPlace::RowRanges& ranges) const
{
    const bool allRead = mSortedIdsRead && !mReading;
    // Every row: the list's ids shared, not copied.
    if (ranges.size() == 1 && ranges.first().first == 0) {
        if (ranges.first().count() == mIds.size())
            return mIds;
        if (allRead && ranges.first().count() == mSortedIds.size() && mIds.size() <= mSortedIds.size())
            return mSortedIds;
    }
    QVector<long long> ids;
    ids.reserve(ListPlace::countOf(ranges));
    // Each range copied at once from the rows fetched, then from every id read.
    const auto copy = [&ids](const QVector<long long>& from, int first, int last) {
        if (first > last)
            return;
        const int at = ids.size();
        ids.resize(at + last - first + 1);
        std::copy(from.cbegin() + first, from.cbegin() + last + 1, ids.begin() + at);
    };
    for (const ListPlace::RowRange& range : ranges) {
        const int first = qMax(range.first, 0);
        copy(mIds, first, qMin(range.last, mIds.size() - 1));
        if (allRead)
            copy(mSortedIds, qMax(first, mIds.size()), qMin(range.last, mSortedIds.size() - 1));
    }
    return ids;
}

DocumentID DBViewModel::documentIdRead(int row) const
{
    if (row >= 0 && row < mIds.size())
        return DocumentID(mType, mIds.at(row));
    if (mSortedIdsRead && !mReading && row >= 0 && row < mSortedIds.size())
        return DocumentID(mType, mSortedIds.at(row));
    return DocumentID();
}

int DBViewModel::totalRowCount() const
{
    if (mTotal < 0)
        const_cast<DBViewModel*>(this)->countRows();
    return mTotal;
}

QString DBViewModel::countStatement(bool& localizedInFilter) const
{
    localizedInFilter = !mBase.localizedTable.isEmpty()
        && (mBase.where.contains(mBase.localizedTable + QLatin1Char('.'))
            || mBase.keywordJoin.contains(mBase.localizedTable + QLatin1Char('.')));
    return QStringLiteral("SELECT COUNT(")
        + (mBase.hasAdditionalTables ? QStringLiteral("DISTINCT ") + mBase.mainIdColumn : QStringLiteral("*"))
        + QStringLiteral(") FROM ") + mBase.tablesAndMain + (localizedInFilter ? mBase.localizedJoin : QString())
        + mBase.keywordJoin + mBase.where;
}

void DBViewModel::countRowsAway()
{
    // Ids being read: their count comes with them (a search's matches are not made twice).
    if (mTotal >= 0 || mCounting || mReading)
        return;
    if (!mBaseValid || mSortedIdsRead || !mDatabase) {
        countRows();
        return;
    }
    bool localizedInFilter = false;
    ListIdReader::Request request;
    request.database = mDatabase;
    request.sql = countStatement(localizedInFilter);
    request.values = filterValues(localizedInFilter);
    request = withMatches(request, mRequester, mBase.definition);
    // (The job held by value: taking it lets go of mCounting.)
    const auto take = [this](ListIdReader::Handle job) {
        if (!job || job != mCounting)
            return;
        mCounting.reset();
        if (mTotal >= 0)
            return;
        if (!job->ok || job->ids.size() != 1)
            countRows();
        else
            mTotal = qMax(int(job->ids.first()), int(mIds.size()));
    };
    mCounting = ListIdReader::start(request, this, take);
    // A quick count is taken at once, as the list's own would be.
    if (ListIdReader::wait(mCounting, COUNT_WAIT_MS))
        take(mCounting);
}

void DBViewModel::stopCounting()
{
    ListIdReader::cancel(mCounting);
    mCounting.reset();
}

void DBViewModel::countRows()
{
    if (mTotal >= 0)
        return;
    stopCounting();
    // The rows read so far when the count can't be made: no further page is asked for.
    mTotal = mIds.size();
    // Every id read: counted.
    if (!mBaseValid || mSortedIdsRead) {
        mTotal = qMax(mTotal, mSortedIds.size());
        return;
    }
    bool localizedInFilter = false;
    const QString sql = countStatement(localizedInFilter);
    QSqlQuery* query = statement(sql);
    if (!query) {
        fail(mLastError);
        return;
    }
    Errorable error;
    int counted = -1;
    const auto count = [&counted](const QVector<QVariant>& row) { counted = row.at(0).toInt(); };
    if (!SqlSession::readRows(query, filterValues(localizedInFilter), count, &error) || counted < 0) {
        fail(error.errorMessage() + QStringLiteral(" in ") + sql);
        return;
    }
    // Rows read beyond the count (inserted meanwhile) stay listed.
    mTotal = qMax(counted, mIds.size());
}

QString DBViewModel::orderByExpression() const
{
    const QString id = mBase.mainIdColumn;
    if (!mDef || mSortColumn < 0 || mSortColumn >= mDef->columnCount() || !mBase.definition)
        return QString();
    const ColumnDef* column = mDef->columns().at(mSortColumn);
    if (column->fieldDefs().isEmpty() || column->fieldDefs().first()->fieldRefs().isEmpty())
        return QString();
    const FieldRef& ref = column->fieldDefs().first()->fieldRefs().first();
    if (!ref.sortKey().isEmpty())
        return ref.sortKey();
    const Field* field = nullptr;
    if (!ref.fieldName().isEmpty()) {
        for (const NetSqlTable* table : mBase.definition->usedTables()) {
            if ((field = table->getField(ref.fieldName())))
                break;
        }
    }
    if (!ref.sqlRequest().isEmpty()) {
        QString sql = ref.sqlRequest();
        sql.replace(QStringLiteral("%id%"), id);
        sql.replace(QStringLiteral("%result%"), field ? field->sqlNameWithTable() : QStringLiteral("NULL"));
        // Rows whose field keeps the request from running (stock not managed) sort together, as NULL.
        // A request giving texts sorts them in the user's locale (numbers compare as numbers
        // under any collation).
        const QString collated =
            QStringLiteral(" COLLATE ") + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION);
        if (field)
            return QStringLiteral("(CASE WHEN ") + field->sqlNameWithTable() + QStringLiteral(" THEN (") + sql
                + QStringLiteral(") END)") + collated;
        return QStringLiteral("(") + sql + QStringLiteral(")") + collated;
    }
    if (!field)
        return QString();
    const bool text = field->type() == FieldTypeDef::TypeText || field->type() == FieldTypeDef::TypeVarchar;
    // Its collation keys, kept beside it: bytes in the order of the text in the user's locale.
    if (text && field->hasSortKey())
        return SortKeys::keyColumnWithTable(field);
    return field->sqlNameWithTable()
        + (text ? QStringLiteral(" COLLATE ") + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION) : QString());
}

bool DBViewModel::readNextIds(int limit, QVector<long long>& ids, QVariant& lastKey, ListIdReader::Request* wholeRead,
                              QVector<ListIdReader::Statement>* readSteps)
{
    if (!mBaseValid)
        return false;
    if (mSortedIdsRead && !wholeRead) {
        const int from = qMin(mIds.size() + ids.size(), mSortedIds.size());
        ids += mSortedIds.mid(from, limit < 0 ? -1 : limit - ids.size());
        return true;
    }
    // By key: the rows after the last one read in the list's order (its sort key, then its id),
    // in steps that each seek the sort's index: those of the same key after its id, then those
    // of the next keys (SQLite sorts NULL first: descending, the NULL keys come last).
    const QString order = orderByExpression();
    // A key of few values: its groups' rows read by the index of their column.
    if (!wholeRead && !mAllIdsWanted) {
        if (mIds.isEmpty())
            mGroupPaged = findKeyGroups(order);
        if (mGroupPaged) {
            if (readSteps) {
                readSteps->clear();
                return true;
            }
            return readGroupedIds(limit, ids);
        }
    }
    const bool descending = mSortOrder == Qt::DescendingOrder;
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString beyond = descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?");
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    const bool withLocalized = !mBase.localizedTable.isEmpty()
        && (order.contains(localizedDot) || mBase.where.contains(localizedDot) || mBase.keywordJoin.contains(localizedDot));
    // Every row keyed: read in the key's index order, the localized rows joined to their main row.
    if (mIds.isEmpty())
        mKeyPaged = isKeyPaged(order);
    const NetSqlTableLocalized* localized = mBase.definition ? mBase.definition->localizedTable() : nullptr;
    const QString id = mKeyPaged ? localized->fieldMainId()->sqlNameWithTable() : mBase.mainIdColumn;
    const QString from = mKeyPaged
        ? QLatin1Char(' ') + mBase.localizedTable + QStringLiteral(" INNER JOIN") + mBase.tablesAndMain + QStringLiteral("ON (")
            + mBase.mainIdColumn + QStringLiteral(" = ") + id + QStringLiteral(" AND ")
            + localized->fieldLang()->sqlNameWithTable() + QStringLiteral(" = ?) ")
        : mBase.tablesAndMain + (withLocalized ? mBase.localizedJoin : QString()) + mBase.keywordJoin;
    // The bound on the main id (its rowid) is compared under a collation that no index of
    // another table has; numbers compare the same under any. SQLite then seeks the main table
    // with it but does not carry it through a join's equality on the id (the keyword search's
    // match table, a filter's relation table) into that table, where it would search a range of
    // rows for every row of the main table instead of looking up the row's own.
    const QString idBeyond = id + beyond + QStringLiteral(" COLLATE NOCASE");
    const QString orderBeyond = order == id ? idBeyond : order + beyond;
    struct Step
    {
        QString condition;
        QVariantList values;
        bool byKey;
    };
    QVector<Step> steps;
    if (mIds.isEmpty() || wholeRead) {
        steps.append({QString(), {}, !order.isEmpty()});
    } else if (order.isEmpty()) {
        steps.append({idBeyond, {mIds.last()}, false});
    } else if (lastKey.isNull()) {
        steps.append({order + QStringLiteral(" IS NULL AND ") + idBeyond, {mIds.last()}, false});
        if (!descending)
            steps.append({order + QStringLiteral(" IS NOT NULL"), {}, true});
    } else {
        steps.append({order + QStringLiteral(" = ? AND ") + idBeyond, {lastKey, mIds.last()}, false});
        steps.append({orderBeyond, {lastKey}, true});
        if (descending)
            steps.append({order + QStringLiteral(" IS NULL"), {}, false});
    }
    static const QString WHERE = QStringLiteral(" WHERE ");
    for (const Step& step : qAsConst(steps)) {
        const int wanted = limit < 0 ? -1 : limit - ids.size();
        if (wanted == 0)
            break;
        QString where = mBase.where;
        if (!step.condition.isEmpty()) {
            where = where.startsWith(WHERE) ? WHERE + QLatin1Char('(') + where.mid(WHERE.size())
                                                  + QStringLiteral(") AND ") + step.condition
                                            : WHERE + step.condition;
        }
        const auto select = [&](const QString& where) {
            return QStringLiteral("SELECT ") + id + (order.isEmpty() ? QString() : QStringLiteral(", ") + order)
                + QStringLiteral(" FROM ") + from + where
                + (mBase.hasAdditionalTables ? QStringLiteral(" GROUP BY ") + id : QString());
        };
        QString sql = select(where) + QStringLiteral(" ORDER BY ");
        if (step.byKey)
            sql += order + direction + QStringLiteral(", ");
        sql += id + direction + QStringLiteral(" LIMIT ?");
        if (readSteps) {
            // Read on another connection: the keyword search's matches are on this one alone.
            if (sql.contains(TableFTS_Match::TABLE_NAME)) {
                readSteps->clear();
                return true;
            }
            QVariantList values = filterValues(withLocalized);
            values << step.values << limit;
            readSteps->append({sql, values});
            continue;
        }
        QSqlQuery* query = statement(sql);
        if (!query)
            return fail(mLastError);
        QVariantList values = filterValues(withLocalized);
        values << step.values << wanted;
        // A keyword search's matches are made where its ids are read: every one of them at once.
        const bool searched = sql.contains(TableFTS_Match::TABLE_NAME);
        if (wholeRead || (mIds.isEmpty() && (mAllIdsWanted || searched || (step.byKey && !order.isEmpty())))) {
            // A sort in a temporary B-tree: no index serves it.
            bool inTree = false;
            if (step.byKey && !order.isEmpty() && !planSays(sql, values, TEMP_B_TREE, inTree))
                return false;
            if (wholeRead || mAllIdsWanted || searched || inTree) {
                ListIdReader::Request request;
                request.database = mDatabase;
                request.values = values;
                request.descending = descending;
                request.locale = localeOfCollation();
                ListIdReader::Statement withKey;
                ListIdReader::Statement every;
                if (inTree && splitByKeyIndex(where, order, descending, withKey, every)) {
                    // The list's rows with a key in the key's index order; the others by id,
                    // first ascending, last descending (as SQLite sorts NULL).
                    request.sql = withKey.sql;
                    request.values = withKey.values;
                    request.restSql = every.sql;
                    request.restValues = every.values;
                    if (wholeRead) {
                        *wholeRead = request;
                        return true;
                    }
                    return readAllIds(request, limit, ids);
                }
                // No index serves the sort, or a text in the user's locale: the rows are read
                // unsorted and sorted by their keys (a text's collation key made once a row).
                // SQLite would call the collator at each of some twenty comparisons a row (10 s
                // at a million rows), and its sorter took seconds for a million numbers.
                const QString collated =
                    QLatin1String(" COLLATE ") + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION);
                if (inTree || order.endsWith(collated)) {
                    request.byKey = true;
                    request.sql = sql.left(sql.lastIndexOf(QLatin1String(" ORDER BY ")));
                    request.values.removeLast(); // the limit: the statement has none
                    // A large table is read by parts of its main ids (a keyword search in one
                    // part: its matches are made again on each connection that reads). A filtered
                    // list in one part too: its filter's index finds its rows, where each part would
                    // scan its share of the table, on a new connection with a cold cache.
                    const NetSqlTable* main = mBase.definition->mainTable();
                    const bool byParts = main && main->syncId() && !request.sql.contains(TableFTS_Match::TABLE_NAME)
                        && mBase.where.trimmed().isEmpty();
                    // An index holding the key's columns is read whole in one statement, smaller
                    // than the table that the parts would read.
                    bool covered = false;
                    if (byParts && !planSays(request.sql, request.values, COVERING_INDEX, covered))
                        return false;
                    if (searched)
                        walkByKeyIndex(order, descending, request);
                    if (byParts && !covered) {
                        const QString range = id + QStringLiteral(" >= ? COLLATE NOCASE AND ") + id
                            + QStringLiteral(" < ? COLLATE NOCASE");
                        request.partSql = select(where.startsWith(WHERE) ? WHERE + QLatin1Char('(')
                                                         + where.mid(WHERE.size()) + QStringLiteral(") AND ") + range
                                                                         : WHERE + range);
                        // Each bound found by the key (MIN and MAX in one SELECT read every row).
                        request.boundsSql = QStringLiteral("SELECT (SELECT MIN(%1) FROM %2), (SELECT MAX(%1) FROM %2)")
                                                .arg(main->syncId()->sqlName(), main->sqlName());
                    }
                } else {
                    // In the order of the index, the ids alone, without a limit (-1).
                    const QString keyed = QStringLiteral("SELECT ") + id + QStringLiteral(", ") + order;
                    request.sql = order.isEmpty() ? sql : QStringLiteral("SELECT ") + id + sql.mid(keyed.size());
                    request.values.last() = -1;
                }
                if (wholeRead) {
                    *wholeRead = request;
                    return true;
                }
                if (gWarming && !mAllIdsWanted && limit > 0) {
                    request.warmStatements = mWarmStatements.values().toVector();
                    request.warmRows = limit;
                }
                return readAllIds(request, limit, ids);
            }
        }
        Errorable error;
        const bool keyed = !order.isEmpty();
        if (!SqlSession::readRows(
                query, values,
                [&ids, &lastKey, keyed](const QVector<QVariant>& row) {
                    ids << row.at(0).toLongLong();
                    if (keyed)
                        lastKey = row.at(1);
                },
                &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
    }
    return true;
}

bool DBViewModel::findKeyGroups(const QString& order)
{
    mKeyGroups.clear();
    mGroupAt = 0;
    if (order.isEmpty() || !mDef || mSortColumn < 0 || mSortColumn >= mDef->columnCount() || !mBase.where.trimmed().isEmpty()
        || !mBase.keywordJoin.isEmpty() || mBase.hasAdditionalTables)
        return false;
    const ColumnDef* column = mDef->columns().at(mSortColumn);
    if (column->fieldDefs().isEmpty() || column->fieldDefs().first()->fieldRefs().isEmpty())
        return false;
    const QString source = column->fieldDefs().first()->fieldRefs().first().sortSource();
    if (source.isEmpty())
        return false;
    const QString& table = mBase.tablesAndMain;
    const QString& id = mBase.mainIdColumn;
    // The column's index must find each value (an older file gets it at its opening).
    bool indexed = false;
    if (!planSays(QStringLiteral("SELECT MIN(") + source + QStringLiteral(") FROM") + table + QStringLiteral("WHERE ") + source
                      + QStringLiteral(" > ?"),
                  {QString()}, COVERING_INDEX, indexed)
        || !indexed)
        return false;
    // The distinct values, each found by the index after the one before; too many: not few.
    const int most = 1000;
    QVariantList values;
    bool withNull = false;
    Errorable error;
    QSqlQuery* distinct = statement(QStringLiteral("WITH RECURSIVE v(x) AS (SELECT MIN(%1) FROM%2UNION ALL SELECT (SELECT "
                                                   "MIN(%1) FROM%2WHERE %1 > v.x) FROM v WHERE v.x IS NOT NULL LIMIT %3) "
                                                   "SELECT x FROM v WHERE x IS NOT NULL")
                                        .arg(source, table)
                                        .arg(most + 2));
    QSqlQuery* nulls = statement(QStringLiteral("SELECT 1 FROM") + table + QStringLiteral("WHERE ") + source
                                 + QStringLiteral(" IS NULL LIMIT 1"));
    if (!distinct || !nulls
        || !SqlSession::readRows(distinct, {}, [&values](const QVector<QVariant>& row) { values << row.at(0); }, &error)
        || !SqlSession::readRows(nulls, {}, [&withNull](const QVector<QVariant>&) { withNull = true; }, &error)
        || values.size() > most)
        return false;
    // One row of each value, sorted by the list's key: values whose keys are equal make one group.
    QSqlQuery* one = statement(QStringLiteral("SELECT ") + id + QStringLiteral(" FROM") + table + QStringLiteral("WHERE ")
                               + source + QStringLiteral(" = ? LIMIT 1"));
    QSqlQuery* oneNull = statement(QStringLiteral("SELECT ") + id + QStringLiteral(" FROM") + table + QStringLiteral("WHERE ")
                                   + source + QStringLiteral(" IS NULL LIMIT 1"));
    if (!one || !oneNull)
        return false;
    QStringList rows;
    for (int i = 0; i <= values.size(); ++i) {
        if (i == values.size() && !withNull)
            break;
        const auto take = [&rows](const QVector<QVariant>& row) { rows << QString::number(row.at(0).toLongLong()); };
        if (!SqlSession::readRows(i < values.size() ? one : oneNull, i < values.size() ? QVariantList {values.at(i)} : QVariantList(),
                                  take, &error))
            return false;
    }
    if (rows.isEmpty())
        return true;
    QSqlQuery* sorted = statement(QStringLiteral("SELECT ") + source + QStringLiteral(", ") + order + QStringLiteral(" FROM")
                                  + table + QStringLiteral("WHERE ") + id + QStringLiteral(" IN (") + rows.join(QLatin1Char(','))
                                  + QStringLiteral(") ORDER BY ") + order + QStringLiteral(", ") + id);
    QVector<QPair<QVariant, QVariant>> keyed;
    if (!sorted || !SqlSession::readRows(sorted, {}, [&keyed](const QVector<QVariant>& row) { keyed.append({row.at(0), row.at(1)}); }, &error))
        return false;
    QCollator collator(localeOfCollation());
    collator.setNumericMode(true);
    const auto sameKey = [&collator](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        if (a.userType() == QMetaType::QString && b.userType() == QMetaType::QString)
            return collator.compare(a.toString(), b.toString()) == 0;
        return a == b;
    };
    for (int i = 0; i < keyed.size(); ++i) {
        const QVariant& value = keyed.at(i).first;
        if (i == 0 || !sameKey(keyed.at(i).second, keyed.at(i - 1).second))
            mKeyGroups.append(KeyGroup());
        KeyGroup& group = mKeyGroups.last();
        if (value.isNull()) {
            group.condition += (group.condition.isEmpty() ? QString() : QStringLiteral(" OR ")) + source + QStringLiteral(" IS NULL");
        } else {
            group.condition += (group.condition.isEmpty() ? QString() : QStringLiteral(" OR ")) + source + QStringLiteral(" = ?");
            group.values << value;
        }
    }
    // Descending: the whole order reversed.
    if (mSortOrder == Qt::DescendingOrder)
        std::reverse(mKeyGroups.begin(), mKeyGroups.end());
    return true;
}

bool DBViewModel::readGroupedIds(int limit, QVector<long long>& ids)
{
    const bool descending = mSortOrder == Qt::DescendingOrder;
    const QString& id = mBase.mainIdColumn;
    // The rows of the group of the last one read after it, then the next groups'.
    bool after = !mIds.isEmpty();
    while (mGroupAt < mKeyGroups.size() && (limit < 0 || ids.size() < limit)) {
        const KeyGroup& group = mKeyGroups.at(mGroupAt);
        const int wanted = limit < 0 ? -1 : limit - ids.size();
        QString sql = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM") + mBase.tablesAndMain + QStringLiteral("WHERE (")
            + group.condition + QLatin1Char(')');
        QVariantList values = group.values;
        if (after) {
            sql += QStringLiteral(" AND ") + id + (descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
            values << (ids.isEmpty() ? mIds.last() : ids.last());
        }
        sql += QStringLiteral(" ORDER BY ") + id + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
            + QStringLiteral(" LIMIT ?");
        values << wanted;
        QSqlQuery* query = statement(sql);
        if (!query)
            return false;
        int read = 0;
        Errorable error;
        if (!SqlSession::readRows(query, values, [&ids, &read](const QVector<QVariant>& row) {
                ids << row.at(0).toLongLong();
                ++read;
            }, &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
        if (wanted >= 0 && read >= wanted)
            break;
        ++mGroupAt;
        after = false;
    }
    return true;
}

const NetSqlTableLocalized* DBViewModel::keyedLocalized(const QString& order) const
{
    const NetSqlTableLocalized* localized = mBase.definition ? mBase.definition->localizedTable() : nullptr;
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    if (!localized || mBase.localizedTable.isEmpty() || !order.startsWith(localizedDot)
        || !order.endsWith(QLatin1String("_sortkey")) || order.contains(QLatin1Char(' '))
        || order.contains(QLatin1Char('(')) || mBase.hasAdditionalTables)
        return nullptr;
    return localized;
}

bool DBViewModel::isKeyPaged(const QString& order)
{
    const NetSqlTableLocalized* localized = keyedLocalized(order);
    if (!localized || !mBase.keywordJoin.isEmpty() || !mBase.where.trimmed().isEmpty())
        return false;
    // No row of the list without a key in its language (the rows not keyed yet count as such).
    if (SortKeyGaps::count(SqliteQueryMultiThread::connection(mDatabase), order, effectiveLangId()) != 0)
        return false;
    // The key's index must give the order.
    const QString row = localized->fieldMainId()->sqlNameWithTable();
    const QString sql = QStringLiteral("SELECT ") + row + QStringLiteral(" FROM ") + mBase.localizedTable
        + QStringLiteral(" INNER JOIN") + mBase.tablesAndMain + QStringLiteral("ON (") + mBase.mainIdColumn
        + QStringLiteral(" = ") + row + QStringLiteral(" AND ") + localized->fieldLang()->sqlNameWithTable()
        + QStringLiteral(" = ?) ORDER BY ") + order + QStringLiteral(", ") + row + QStringLiteral(" LIMIT 1");
    bool inTree = true;
    return planSays(sql, {effectiveLangId()}, TEMP_B_TREE, inTree) && !inTree;
}

bool DBViewModel::splitByKeyIndex(const QString& where, const QString& order, bool descending,
                                  ListIdReader::Statement& withKey, ListIdReader::Statement& every)
{
    // A kept key column of the localized table, joined by LEFT JOIN: no index orders the whole
    // list, but the key's index (language, key, main row) orders the rows having a key.
    const NetSqlTableLocalized* localized = keyedLocalized(order);
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    if (!localized || !mBase.keywordJoin.isEmpty())
        return false;
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString mainRow = localized->fieldMainId()->sqlNameWithTable();
    withKey.sql = QStringLiteral("SELECT ") + mainRow + QStringLiteral(" FROM ") + mBase.localizedTable
        + QStringLiteral(" WHERE ") + localized->fieldLang()->sqlNameWithTable() + QStringLiteral(" = ? AND ") + order
        + QStringLiteral(" IS NOT NULL ORDER BY ") + order + direction + QStringLiteral(", ") + mainRow + direction
        + QStringLiteral(" LIMIT ?");
    withKey.values = {effectiveLangId(), PAGE_SIZE};
    // Every row of the list, its ids alone: joined to the localized table only when the filter
    // reads it.
    const bool localizedInFilter = where.contains(localizedDot);
    every.sql = QStringLiteral("SELECT ") + mBase.mainIdColumn + QStringLiteral(" FROM ") + mBase.tablesAndMain
        + (localizedInFilter ? mBase.localizedJoin : QString()) + where;
    every.values = filterValues(localizedInFilter);
    bool whole = true;
    if (!planSays(withKey.sql, withKey.values, TEMP_B_TREE, whole) || whole)
        return false;
    withKey.values.last() = -1;
    return true;
}

bool DBViewModel::walkByKeyIndex(const QString& order, bool descending, ListIdReader::Request& request)
{
    // Every row of the list keyed in its language: the key's index holds each of them once.
    const NetSqlTableLocalized* localized = keyedLocalized(order);
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    if (!localized || !mRequester || mBase.where.contains(localizedDot) || mBase.keywordJoin.contains(localizedDot)
        || SortKeyGaps::count(SqliteQueryMultiThread::connection(mDatabase), order, effectiveLangId()) != 0)
        return false;
    const long long highest = highestId();
    const QVariant search = mRequester->matchRemoval().second.value(0);
    if (highest <= 0 || search.isNull())
        return false;
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString mainRow = localized->fieldMainId()->sqlNameWithTable();
    static const QString WHERE = QStringLiteral(" WHERE ");
    const QString filter = mBase.where.startsWith(WHERE)
        ? QStringLiteral(" AND (") + mBase.where.mid(WHERE.size()) + QLatin1Char(')')
        : QString();
    // Each row of the key's index tested against the search (and the filter) by its main row.
    request.walkSql = QStringLiteral("SELECT ") + mainRow + QStringLiteral(" FROM ") + mBase.localizedTable
        + QStringLiteral(" WHERE ") + localized->fieldLang()->sqlNameWithTable() + QStringLiteral(" = ? AND EXISTS (SELECT 1 FROM")
        + mBase.tablesAndMain + mBase.keywordJoin + WHERE + mBase.mainIdColumn + QStringLiteral(" = ") + mainRow + filter
        + QStringLiteral(") ORDER BY ") + order + direction + QStringLiteral(", ") + mainRow + direction;
    request.walkValues = QVariantList {effectiveLangId()} + mBase.whereValues;
    // (A plan that can't be read leaves the keys read and sorted, as without a walk.)
    const QString earlierError = mLastError;
    bool inTree = true;
    if (!planSays(request.walkSql, request.walkValues, TEMP_B_TREE, inTree) || inTree) {
        mLastError = earlierError;
        request.walkSql.clear();
        return false;
    }
    // A quarter of the rows or more found: walked (about a microsecond a row of the index), else
    // read with their keys and sorted (a few a found row).
    const TableFTS_Match* match = mRequester->tableFTS_Match();
    request.shareSql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + match->sqlName() + WHERE
        + match->fieldIdSearch()->sqlName() + QStringLiteral(" = ? LIMIT ?)");
    request.walkFrom = qMax(1LL, highest / 4);
    request.shareValues = {search, request.walkFrom};
    return true;
}

bool DBViewModel::planSays(const QString& sql, const QVariantList& values, QLatin1String step, bool& says)
{
    const QString asked = step + QLatin1Char('\n') + sql;
    auto known = mPlans.constFind(asked);
    if (known != mPlans.constEnd()) {
        says = *known;
        return true;
    }
    const QString explain = QStringLiteral("EXPLAIN QUERY PLAN ") + sql;
    QSqlQuery* query = statement(explain);
    if (!query)
        return fail(mLastError);
    says = false;
    Errorable error;
    // The detail is the plan row's last column.
    if (!SqlSession::readRows(
            query, values,
            [&says, step](const QVector<QVariant>& row) {
                if (!row.isEmpty() && row.last().toString().contains(step))
                    says = true;
            },
            &error))
        return fail(error.errorMessage() + QStringLiteral(" in ") + explain);
    mPlans.insert(asked, says);
    return true;
}

QLocale DBViewModel::localeOfCollation() const
{
    const std::unique_ptr<QCollator> collator(
        SqliteQueryMultiThread::newLocaleCollator(SqliteQueryMultiThread::connection(mDatabase)));
    return collator->locale();
}

long long DBViewModel::highestId()
{
    // Found by the main table's key at once.
    const NetSqlTable* main = mBase.definition ? mBase.definition->mainTable() : nullptr;
    if (!main || !main->syncId())
        return -1;
    QSqlQuery* query = statement(QStringLiteral("SELECT MAX(") + main->syncId()->sqlName() + QStringLiteral(") FROM ")
                                 + main->sqlName());
    long long highest = -1;
    Errorable error;
    if (!query || !SqlSession::readRows(query, {}, [&highest](const QVector<QVariant>& row) { highest = row.at(0).toLongLong(); }, &error))
        return -1;
    return highest;
}

bool DBViewModel::fewRows()
{
    // The highest id of the main table bounds the rows.
    const long long highest = highestId();
    return highest >= 0 && highest <= FEW_ROWS;
}

bool DBViewModel::readAllIds(const ListIdReader::Request& request, int limit, QVector<long long>& ids)
{
    ListIdReader::Handle job;
    const auto same = [&request](const ListIdReader::Handle& read) {
        return read && read->request.sql == request.sql && read->request.values == request.values
            && read->request.byKey == request.byKey && read->request.descending == request.descending;
    };
    if (same(mRead)) {
        job = std::move(mRead);
    } else {
        mRead.reset();
        const ListIdReader::Request matched = withMatches(request, mRequester, mBase.definition);
        job = ListIdReader::start(matched, this, [this](const ListIdReader::Handle& read) {
            if (read != mReading)
                return;
            mReading.reset();
            mRead = read;
            readFirstPage(mReadingReload);
        });
        if (!ListIdReader::wait(job, fewRows() ? SMALL_READ_WAIT_MS : gReadWaitMs.load())) {
            mReading = job;
            mWaiting = true;
            return false;
        }
        job->taken = true;
    }
    if (!job->ok)
        return fail(job->error);
    mSortedIds = std::move(job->ids);
    mSortedIdsRead = true;
    ids += mSortedIds.mid(0, limit < 0 ? -1 : limit - ids.size());
    return true;
}

bool DBViewModel::fetchPage()
{
    const int first = mIds.size();
    const int limit = mTotal < 0 ? PAGE_SIZE : qMin(PAGE_SIZE, mTotal - first);
    if (limit <= 0)
        return true;
    QVector<long long> ids;
    QVariant key = mLastKey;
    QVector<Row> rows;
    if (!readNextIds(limit, ids, key) || !loadRows(ids, rows))
        return false;
    mIds += ids;
    mLastKey = key;
    keepRows(first, std::move(rows));
    if (mTotal < 0 && ids.size() < limit)
        mTotal = mIds.size();
    mLastPageRead = first / PAGE_SIZE;
    warmFrom(mIds.size());
    return true;
}

bool DBViewModel::fetchAllIds()
{
    const bool allRead = mTotal >= 0 && mIds.size() >= mTotal;
    if (!mBaseValid || mFetching || allRead)
        return allRead;
    const QScopedValueRollback<bool> fetching(mFetching, true);
    QVector<long long> ids;
    ids.reserve(qMax(mTotal - mIds.size(), 0));
    QVariant key = mLastKey;
    if (!readNextIds(-1, ids, key))
        return false;
    if (ids.isEmpty()) {
        mTotal = mIds.size();
        return true;
    }
    const int first = mIds.size();
    beginInsertRows(QModelIndex(), first, first + ids.size() - 1);
    mIds += ids;
    mLastKey = key;
    // Every row is read: counted (when it was not yet).
    if (mTotal < 0)
        mTotal = mIds.size();
    endInsertRows();
    return true;
}

void DBViewModel::fetchAllIds(const std::function<void()>& then)
{
    const bool allRead = mTotal >= 0 && mIds.size() >= mTotal;
    ListIdReader::Request request;
    QVector<long long> none;
    QVariant key;
    // Nothing to read, the ids at hand, or rows being read (the rows shown are taken as they are).
    if (!mBaseValid || mFetching || mReading || allRead || mSortedIdsRead || !readNextIds(-1, none, key, &request)) {
        if (!mReading)
            fetchAllIds();
        then();
        return;
    }
    const ListIdReader::Handle job = ListIdReader::start(withMatches(request, mRequester, mBase.definition), this,
                                                         [this, then](const ListIdReader::Handle& read) {
        if (read != mReading)
            return;
        mReading.reset();
        takeAllIds(*read);
        mReadingShown = false;
        emit readingChanged(false, false);
        then();
    });
    if (ListIdReader::wait(job, gReadWaitMs.load())) {
        job->taken = true;
        takeAllIds(*job);
        then();
        return;
    }
    // The rows shown stay; a reload or a sort meanwhile supersedes the read.
    mReading = job;
    mReadingReload = false;
    mReadingShown = true;
    emit readingChanged(true, false);
}

void DBViewModel::takeAllIds(ListIdReader::Job& job)
{
    if (!job.ok) {
        fail(job.error);
        return;
    }
    // The rows fetched no longer the first of the list (changed meanwhile, its reload to come):
    // the rest is read here.
    if (job.ids.size() < mIds.size() || !std::equal(mIds.cbegin(), mIds.cend(), job.ids.cbegin())) {
        fetchAllIds();
        return;
    }
    mSortedIds = std::move(job.ids);
    mSortedIdsRead = true;
    if (mSortedIds.size() > mIds.size()) {
        const QScopedValueRollback<bool> fetching(mFetching, true);
        takeSortedIds(mSortedIds.size());
    }
    mTotal = mIds.size();
}

void DBViewModel::takeSortedIds(int end)
{
    const int first = mIds.size();
    if (end <= first)
        return;
    beginInsertRows(QModelIndex(), first, end - 1);
    // The rows fetched are the first of every id read: all of them taken, the ids are shared (a
    // million copied cost tens of milliseconds, most in the new memory's page faults).
    if (end == mSortedIds.size())
        mIds = mSortedIds;
    else
        mIds += mSortedIds.mid(first, end - first);
    endInsertRows();
}

void DBViewModel::keepRows(int first, QVector<Row>&& rows)
{
    // Whole pages only: a page begun elsewhere is read again when shown.
    for (int at = 0; at < rows.size();) {
        const int row = first + at;
        const int page = row / PAGE_SIZE;
        const int count = qMin(rows.size() - at, (page + 1) * PAGE_SIZE - row);
        auto kept = mPages.find(page);
        if (kept != mPages.end() && kept->size() == row - page * PAGE_SIZE) {
            kept->append(rows.mid(at, count));
            usePage(page);
        } else if (kept == mPages.end() && row == page * PAGE_SIZE) {
            mPages.insert(page, rows.mid(at, count));
            usePage(page);
        }
        at += count;
    }
}

void DBViewModel::usePage(int page) const
{
    if (!mPageUse.isEmpty() && mPageUse.last() == page)
        return;
    mPageUse.removeOne(page);
    mPageUse.append(page);
    // The rows of the pages least recently shown are let go; read again if shown again.
    while (mPageUse.size() > KEPT_PAGES)
        mPages.remove(mPageUse.takeFirst());
}

const DBViewModel::Row* DBViewModel::rowAt(int row) const
{
    if (row < 0 || row >= mIds.size())
        return nullptr;
    const int page = row / PAGE_SIZE;
    usePage(page);
    auto kept = mPages.constFind(page);
    if (kept == mPages.constEnd() || row - page * PAGE_SIZE >= kept->size()) {
        auto* self = const_cast<DBViewModel*>(this);
        const int first = page * PAGE_SIZE;
        const QVector<long long> ids = mIds.mid(first, qMin(PAGE_SIZE, mIds.size() - first));
        QVector<Row> read;
        if (self->mDatabase)
            self->loadRows(ids, read);
        // A row gone from the database meanwhile shows empty until the next reload.
        QVector<Row> rows(ids.size());
        int next = 0;
        for (int i = 0; i < ids.size(); ++i) {
            if (next < read.size() && read.at(next).id.sqlId() == ids.at(i))
                rows[i] = read.at(next++);
            else
                rows[i].id = DocumentID(mType, ids.at(i));
        }
        mPages.insert(page, rows);
        kept = mPages.constFind(page);
        // The pages next in the direction the list is scrolled in.
        self->warmFrom(page >= mLastPageRead ? first + PAGE_SIZE : qMax(0, page - WARM_PAGES) * PAGE_SIZE);
        self->mLastPageRead = page;
    }
    return &kept->at(row - page * PAGE_SIZE);
}

bool DBViewModel::loadRows(const QVector<long long>& ids, QVector<Row>& out)
{
    if (ids.isEmpty())
        return true;
    const DocumentDef* def = mBase.definition;
    const NetSqlTable* main = def->mainTable();
    const NetSqlTableLocalized* localized = def->localizedTable();
    QVariantList idValues;
    idValues.reserve(ids.size());
    for (long long id : ids)
        idValues << id;
    const int slotCount = idSlots(ids.size());

    // Columns: the id, the main and localized fields the list's columns show (a page never
    // reads the texts no column shows, such as descriptions), then the requester's computed
    // columns.
    QSet<QString> shown;
    if (mDef) {
        for (const ColumnDef* column : mDef->columns()) {
            for (const ColumnDefForField* fieldDef : column->fieldDefs()) {
                for (const FieldRef& ref : fieldDef->fieldRefs()) {
                    if (!ref.fieldName().isEmpty())
                        shown.insert(ref.fieldName());
                }
            }
        }
    }
    QStringList select;
    QList<const Field*> fields;
    for (const Field* field : main->fields()) {
        if (!fields.isEmpty() && !shown.contains(field->name()))
            continue;
        select << field->sqlNameWithTable();
        fields << field;
    }
    const int mainCount = fields.size();
    if (localized) {
        for (const Field* field : localized->fields()) {
            if (!shown.contains(field->name()))
                continue;
            select << field->sqlNameWithTable();
            fields << field;
        }
    }
    const QStringList custom = mRequester ? mRequester->customSelectFields(mType) : QStringList();
    auto buildHead = [&](bool withCustom) {
        QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", "));
        if (withCustom && !custom.isEmpty())
            sql += QStringLiteral(", ") + custom.join(QStringLiteral(", "));
        sql += QStringLiteral(" FROM ") + main->sqlName();
        if (localized)
            sql += mBase.localizedJoin;
        sql += QStringLiteral(" WHERE ") + mBase.mainIdColumn + QStringLiteral(" IN (");
        return sql;
    };
    bool withCustom = !custom.isEmpty();
    // The names of the values, once for every row; a localized column never hides the main
    // table's own (nor an earlier one of the same name); a custom column hides a field of its name.
    const int customStart = fields.size();
    QStringList columnNames;
    QStringList names;
    const auto nameValues = [&]() {
        names.clear();
        for (const Field* field : qAsConst(fields))
            names << field->name();
        for (int i = customStart; withCustom && i < columnNames.size(); ++i)
            names << columnNames.at(i);
        if (!mValueNames || names != mValueNameList) {
            QSharedPointer<ValueNames> table(new ValueNames);
            for (int i = 0; i < names.size(); ++i) {
                if (i < mainCount || i >= customStart || !table->contains(names.at(i)))
                    table->insert(names.at(i), i);
            }
            mValueNameList = names;
            mValueNames = table;
        }
    };
    QHash<long long, Row> read;
    read.reserve(ids.size());
    const auto readRow = [&](const QVector<QVariant>& values) {
        if (names.isEmpty())
            nameValues();
        Row row;
        row.id = DocumentID(mType, values.at(0).toLongLong());
        row.names = mValueNames;
        row.values.resize(names.size());
        for (int i = 0; i < customStart; ++i)
            row.values[i] = FieldTypeDef::fromSqlValue(fields.at(i)->type(), values.at(i));
        for (int i = customStart; i < names.size() && i < values.size(); ++i)
            row.values[i] = values.at(i);
        read.insert(row.id.sqlId(), row);
    };
    auto run = [&]() {
        names.clear();
        read.clear();
        const QString head = buildHead(withCustom);
        QSqlQuery* query = statement(head + placeholders(slotCount) + QLatin1Char(')'));
        if (!query)
            return false;
        QVariantList values;
        values.reserve(idValues.size() + 1);
        if (localized)
            values << effectiveLangId();
        const QVariantList before = values;
        values << idValues;
        Errorable error;
        if (SqlSession::readRows(query, values, readRow, &error, &columnNames)) {
            rememberWarm(QString(), head, before);
            return true;
        }
        mLastError = error.errorMessage();
        return false;
    };
    if (!run()) {
        if (!withCustom)
            return fail(mLastError);
        LOG_STREAM(4) << "list of type " << mType << ": computed columns left out: " << mLastError;
        withCustom = false;
        if (!run())
            return fail(mLastError);
    }

    QVector<Row> rows;
    rows.reserve(ids.size());
    for (long long id : ids) {
        if (read.contains(id))
            rows << read.value(id);
    }
    runRequests(rows);
    if (mDef && mDef->displayThumbnail())
        loadThumbnails(rows);

    out.append(rows);
    return true;
}

bool DBViewModel::runPageRequest(const FieldRef& ref, const QVector<int>& rowsAt, const QVariantList& ids,
                                 QHash<int, QVariant>& results)
{
    // The request for each row at once, its "%id%" read from the main table under another
    // name (a request may name the main table itself).
    const NetSqlTable* main = mBase.definition ? mBase.definition->mainTable() : nullptr;
    if (!main || !main->syncId())
        return false;
    static const QString ROW = QStringLiteral("list_row");
    static const QString RESULT = QStringLiteral("%result%");
    const QString id = ROW + QLatin1Char('.') + main->syncId()->sqlName();
    QString request = ref.sqlRequest();
    if (request.contains(RESULT)) {
        // "%result%" given a whole-number field of the main table: its column stands for the
        // value bound row by row (an integer, as resultParameter() makes it).
        const Field* field = ref.fieldName().isEmpty() ? nullptr : main->getField(ref.fieldName());
        const bool whole = field
            && (field->type() == FieldTypeDef::TypeId || field->type() == FieldTypeDef::TypeInt
                || field->type() == FieldTypeDef::TypeBool || field->type() == FieldTypeDef::TypeTimestamp);
        if (!whole)
            return false;
        request.replace(RESULT, ROW + QLatin1Char('.') + field->sqlName());
    }
    request.replace(QStringLiteral("%id%"), id);
    const int slotCount = idSlots(rowsAt.size());
    const QString head = QStringLiteral("SELECT ") + id + QStringLiteral(", (") + request + QStringLiteral(") FROM ")
        + main->sqlName() + QStringLiteral(" AS ") + ROW + QStringLiteral(" WHERE ") + id + QStringLiteral(" IN (");
    const QString sql = head + placeholders(slotCount) + QLatin1Char(')');
    const QString earlierError = mLastError;
    QSqlQuery* query = statement(sql);
    if (!query) {
        LOG_STREAM(4) << "list column request run row by row: " << mLastError;
        mLastError = earlierError;
        return false;
    }
    QHash<long long, QVariant> byId;
    Errorable error;
    if (!SqlSession::readRows(
            query, ids, [&byId](const QVector<QVariant>& row) { byId.insert(row.at(0).toLongLong(), row.at(1)); }, &error)) {
        LOG_STREAM(4) << "list column request run row by row: " << error.errorMessage();
        return false;
    }
    for (int i = 0; i < rowsAt.size(); ++i)
        results.insert(rowsAt.at(i), byId.value(ids.at(i).toLongLong()));
    mSubRequestCount += rowsAt.size();
    rememberWarm(ref.sqlRequest(), head, {});
    return true;
}

void DBViewModel::rememberWarm(const QString& role, const QString& head, const QVariantList& values)
{
    auto known = mWarmStatements.find(role);
    if (known == mWarmStatements.end())
        mWarmStatements.insert(role, {head, values});
    else if (known->sql != head || known->values != values)
        *known = {head, values};
}

bool DBViewModel::isWarming() const
{
    return mWarmPosted || (mWarming && !ListIdReader::wait(mWarming, 0));
}

void DBViewModel::warmFrom(int row)
{
    if (!gWarming || row < 0)
        return;
    mWarmFrom = row;
    if (mWarmPosted || mWarmHeld)
        return;
    mWarmPosted = true;
    QTimer::singleShot(0, this, [this]() {
        mWarmPosted = false;
        if (!mWarmHeld)
            startWarming();
    });
}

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
    const int from = mWarmFrom;
    mWarmFrom = -1;
    if (from < 0 || !mBaseValid || !mDatabase || mReading || mFetching || mWarmStatements.isEmpty())
        return;
    ListIdReader::Request request;
    request.database = mDatabase;
    request.warmStatements = mWarmStatements.values().toVector();
    request.warmRows = WARM_PAGES * PAGE_SIZE;
    // The ids known (fetched, or every id read), the rows whose values are kept left out.
    for (int row = from; row < from + request.warmRows; ++row) {
        const int page = row / PAGE_SIZE;
        auto kept = mPages.constFind(page);
        if (kept != mPages.constEnd() && row - page * PAGE_SIZE < kept->size())
            continue;
        if (row < mIds.size())
            request.warmIds << mIds.at(row);
        else if (mSortedIdsRead && row < mSortedIds.size())
            request.warmIds << mSortedIds.at(row);
        else
            break;
    }
    if (request.warmIds.isEmpty()) {
        // The next rows by key, read there.
        if (from != mIds.size() || mSortedIdsRead || (mTotal >= 0 && from >= mTotal))
            return;
        QVector<long long> none;
        QVariant key = mLastKey;
        if (!readNextIds(request.warmRows, none, key, nullptr, &request.warmSteps) || request.warmSteps.isEmpty())
            return;
    }
    ListIdReader::cancel(mWarming);
    mWarming = ListIdReader::warm(request);
}

void DBViewModel::runRequests(QVector<Row>& rows)
{
    if (!mDef || rows.isEmpty())
        return;
    const auto rawValue = [](const FieldRef& ref, const Row& row) {
        return ref.fieldName().isEmpty() ? QVariant() : row.value(ref.fieldName());
    };
    const auto runsRequest = [](const FieldRef& ref, const QVariant& value) {
        return !ref.sqlRequest().isEmpty() && (ref.fieldName().isEmpty() || isTrue(value));
    };
    QList<const FieldRef*> requests;
    for (const ColumnDef* column : mDef->columns()) {
        for (const ColumnDefForField* fieldDef : column->fieldDefs()) {
            for (const FieldRef& ref : fieldDef->fieldRefs()) {
                if (!ref.sqlRequest().isEmpty())
                    requests << &ref;
            }
        }
    }
    if (requests.isEmpty())
        return;
    for (Row& row : rows)
        row.requested.resize(requests.size());

    QSharedPointer<QSqlQuery> query;
    QList<bool> order;
    auto subRequest = [&](const FieldRef& ref, const Row& row, const QVariant& raw) -> QVariant {
        if (!query) {
            const SubRequest parsed = parseSubRequest(ref.sqlRequest());
            query.reset(new QSqlQuery);
            SqliteQueryMultiThread::initQuery(*query, mDatabase);
            query->setForwardOnly(true);
            if (!query->prepare(parsed.sql))
                LOG_STREAM(2) << "list column request: " << query->lastError().text() << " in " << parsed.sql;
            order = parsed.order;
        }
        for (int i = 0; i < order.size(); ++i)
            query->bindValue(i, order.at(i) ? resultParameter(raw) : QVariant(row.id.sqlId()));
        ++mSubRequestCount;
        QVariant result;
        if (query->exec() && query->next())
            result = query->value(0);
        query->finish();
        return result;
    };

    // A request runs once for the page's rows that run it; one given the value of a field
    // that is not a whole number of the main table ("%result%"), or that can't run so, runs
    // row by row.
    for (int at = 0; at < requests.size(); ++at) {
        const FieldRef& ref = *requests.at(at);
        QVector<int> rowsAt;
        QVariantList ids;
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant raw = rawValue(ref, rows.at(r));
            if (!runsRequest(ref, ref.firstConversion() ? ref.firstConversion()(raw) : raw))
                continue;
            rowsAt << r;
            ids << rows.at(r).id.sqlId();
        }
        QHash<int, QVariant> results;
        if (rowsAt.isEmpty() || runPageRequest(ref, rowsAt, ids, results)) {
            for (auto result = results.cbegin(); result != results.cend(); ++result)
                rows[result.key()].requested[at] = result.value();
            continue;
        }
        query.reset();
        for (int r : qAsConst(rowsAt)) {
            Row& row = rows[r];
            row.requested[at] = subRequest(ref, row, rawValue(ref, row));
        }
    }
}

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
            if (place.request >= 0 && (!place.hasField || isTrue(value)))
                value = place.request < row.requested.size() ? row.requested.at(place.request) : QVariant();
            QString text;
            if (ref.secondConversion()) {
                const QVariant shown = ref.secondConversion()(value);
                if (isPicture(shown)) {
                    if (!cell.decoration.isValid())
                        cell.decoration = shown;
                } else {
                    text = shown.toString();
                }
            } else {
                text = formatValue(value, ref.valueKind());
            }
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
    const QString key = QStringLiteral("nexadb_thumb_%1_%2_%3").arg(size).arg(square).arg(file);
    if (QPixmapCache::find(key, &picture))
        return picture;
    const QPixmap source(file);
    if (source.isNull())
        return picture;
    if (!square) {
        picture = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        const QPixmap filled = source.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        picture = filled.copy((filled.width() - size) / 2, (filled.height() - size) / 2, size, size);
    }
    QPixmapCache::insert(key, picture);
    return picture;
}

void DBViewModel::loadThumbnails(QVector<Row>& rows)
{
    const int size = mThumbnailSize > 0 ? mThumbnailSize : DBViewHeader::DEFAULT_THUMBNAIL_SIZE;
    QHash<long long, QString> paths;
    const NetSqlTable* main = mBase.definition ? mBase.definition->mainTable() : nullptr;
    const TableResourceFile* files = main ? TableResourceFile::tableAttachFile(main) : nullptr;
    if (files && files->fieldOwner() && !rows.isEmpty()) {
        QVariantList ids;
        for (const Row& row : rows)
            ids << row.id.sqlId();
        const int slotCount = idSlots(ids.size());
        const Field* owner = files->fieldOwner();
        const Field* path = files->getField(TableResourceFile::F_PATH);
        const QString sql = QStringLiteral("SELECT ") + owner->sqlNameWithTable() + QStringLiteral(", ")
            + path->sqlNameWithTable() + QStringLiteral(" FROM ") + files->sqlName() + QStringLiteral(" WHERE ")
            + owner->sqlNameWithTable() + QStringLiteral(" IN (") + placeholders(slotCount)
            + QStringLiteral(") ORDER BY ") + files->syncId()->sqlNameWithTable();
        const QString earlierError = mLastError;
        QSqlQuery* query = statement(sql);
        mLastError = earlierError;
        Errorable error;
        if (query) {
            SqlSession::readRows(
                query, ids,
                [&paths](const QVector<QVariant>& row) {
                    const long long id = row.at(0).toLongLong();
                    const QString file = row.at(1).toString();
                    const QString suffix = QFileInfo(file).suffix().toLower();
                    const bool image = suffix == QLatin1String("png") || suffix == QLatin1String("jpg")
                        || suffix == QLatin1String("jpeg") || suffix == QLatin1String("gif")
                        || suffix == QLatin1String("webp");
                    if (image && !paths.contains(id))
                        paths.insert(id, file);
                },
                &error);
        }
    }
    const QDir projectDir = QFileInfo(mDatabase->filePath()).dir();
    const QPixmap fallback = mDefaultImagePath.isEmpty() ? QPixmap() : thumbnail(mDefaultImagePath, size, mSquare);
    for (Row& row : rows) {
        QPixmap picture;
        const QString file = paths.value(row.id.sqlId());
        if (!file.isEmpty())
            picture = thumbnail(QDir::isAbsolutePath(file) ? file : projectDir.filePath(file), size, mSquare);
        row.thumbnail = picture.isNull() ? fallback : picture;
    }
}

void DBViewModel::refreshDocuments(const QList<DocumentID>& ids)
{
    if (!mBaseValid)
        return;
    // Rows kept are read again; the others are read when shown.
    QVector<long long> kept;
    QVector<int> rowsOf;
    for (const DocumentID& id : ids) {
        const int row = rowOfDocument(id);
        if (row >= 0 && mPages.contains(row / PAGE_SIZE)) {
            kept << id.sqlId();
            rowsOf << row;
        }
    }
    if (!kept.isEmpty()) {
        QVector<Row> rows;
        loadRows(kept, rows);
        for (const Row& read : qAsConst(rows)) {
            const int row = rowOfDocument(read.id);
            auto page = mPages.find(row / PAGE_SIZE);
            if (page != mPages.end() && row % PAGE_SIZE < page->size())
                (*page)[row % PAGE_SIZE] = read;
        }
    }
    for (const DocumentID& id : ids) {
        const int row = rowOfDocument(id);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

bool DBViewModel::leaveOut(const QList<DocumentID>& ids)
{
    QSet<long long> gone;
    for (const DocumentID& id : ids) {
        if (id.typeDocument() == mType)
            gone.insert(id.sqlId());
    }
    const auto isGone = [&gone](long long id) { return gone.contains(id); };
    if (gone.isEmpty() || mFetching || std::none_of(mIds.cbegin(), mIds.cend(), isGone))
        return false;
    // A count made before the removal is not the list's.
    stopCounting();
    QHash<long long, Row> kept;
    for (QVector<Row>& page : mPages) {
        for (Row& row : page) {
            if (!gone.contains(row.id.sqlId()))
                kept.insert(row.id.sqlId(), std::move(row));
        }
    }
    beginResetModel();
    const int fetched = mIds.size();
    mIds.erase(std::remove_if(mIds.begin(), mIds.end(), isGone), mIds.end());
    int removed = fetched - mIds.size();
    if (mSortedIdsRead) {
        const int read = mSortedIds.size();
        mSortedIds.erase(std::remove_if(mSortedIds.begin(), mSortedIds.end(), isGone), mSortedIds.end());
        removed = read - mSortedIds.size();
    }
    if (mTotal >= 0)
        mTotal = qMax(mTotal - removed, int(mIds.size()));
    // The values kept stay, by page from its first row (a page's other rows are read when shown).
    mPages.clear();
    mPageUse.clear();
    for (int first = 0; first < mIds.size() && !kept.isEmpty(); first += PAGE_SIZE) {
        QVector<Row> rows;
        for (int row = first; row < qMin(first + PAGE_SIZE, int(mIds.size())); ++row) {
            const auto found = kept.find(mIds.at(row));
            if (found == kept.end())
                break;
            rows << std::move(*found);
            kept.erase(found);
        }
        if (!rows.isEmpty()) {
            mPages.insert(first / PAGE_SIZE, rows);
            usePage(first / PAGE_SIZE);
        }
    }
    mRowOfId.clear();
    mIndexedRows = 0;
    endResetModel();
    return true;
}

bool DBViewModel::ensureRowFetched(int row)
{
    if (row < 0 || (mTotal >= 0 && row >= mTotal))
        return false;
    if (row >= mIds.size() && mSortedIdsRead && !mReading && !mFetching && row < mSortedIds.size()) {
        // Every id is read: those up to the row's page are taken at once, their values read when shown.
        const QScopedValueRollback<bool> fetching(mFetching, true);
        takeSortedIds(qMin(mSortedIds.size(), (row / PAGE_SIZE + 1) * PAGE_SIZE));
        return true;
    }
    while (row >= mIds.size()) {
        const int before = mIds.size();
        fetchMore(QModelIndex());
        if (mIds.size() == before)
            return false;
    }
    return true;
}

DocumentID DBViewModel::documentId(int row) const
{
    return row >= 0 && row < mIds.size() ? DocumentID(mType, mIds.at(row)) : DocumentID();
}

int DBViewModel::rowOfDocument(const DocumentID& id) const
{
    // The rows read since the last look are indexed once.
    for (; mIndexedRows < mIds.size(); ++mIndexedRows)
        mRowOfId.insert(mIds.at(mIndexedRows), mIndexedRows);
    if (id.typeDocument() != mType)
        return -1;
    return mRowOfId.value(id.sqlId(), -1);
}

QVariant DBViewModel::rowValue(int row, const QString& name) const
{
    const Row* found = rowAt(row);
    return found ? found->value(name) : QVariant();
}

int DBViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mIds.size();
}

int DBViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !mDef ? 0 : mDef->columnCount();
}

const DBViewModel::Cell* DBViewModel::cellAt(const QModelIndex& index) const
{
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
    if (!index.isValid() || index.row() >= mIds.size())
        return QVariant();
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
    if (role == Qt::DecorationRole && thumbnails && section >= 0 && section < mIds.size())
        return QVariant(rowAt(section)->thumbnail);
    if (role == Qt::DisplayRole)
        return thumbnails ? QVariant(QString()) : QVariant(section + 1);
    return QVariant();
}

Qt::ItemFlags DBViewModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DBViewModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && mBaseValid && !mFetching && !mReading && (mTotal < 0 || mIds.size() < mTotal);
}

void DBViewModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Views and model testers may ask again while the insert is announced: the page read
    // here is not in the model before endInsertRows().
    const QScopedValueRollback<bool> fetching(mFetching, true);
    const int first = mIds.size();
    const int limit = mTotal < 0 ? PAGE_SIZE : qMin(PAGE_SIZE, mTotal - first);
    QVector<long long> ids;
    QVariant key = mLastKey;
    QVector<Row> rows;
    if (!readNextIds(limit, ids, key) || ids.isEmpty() || !loadRows(ids, rows)) {
        mTotal = mIds.size();  // stop asking for rows that cannot be read
        return;
    }
    beginInsertRows(QModelIndex(), first, first + ids.size() - 1);
    mIds += ids;
    mLastKey = key;
    keepRows(first, std::move(rows));
    // A short page is the end of a list not counted yet.
    if (mTotal < 0 && ids.size() < limit)
        mTotal = mIds.size();
    endInsertRows();
    mLastPageRead = first / PAGE_SIZE;
    warmFrom(mIds.size());
}

void DBViewModel::sort(int column, Qt::SortOrder order)
{
    if (column == mSortColumn && order == mSortOrder)
        return;
    mSortColumn = column;
    mSortOrder = order;
    if (!mBaseValid)
        return;
    readFirstPage(false);
}

namespace {

// Ids of changed rows looked up in one statement.
const int CHANGED_IDS_CHUNK = 512;

} // namespace

bool DBViewModel::isConcernedBy(const QString& tableName, const QVector<long long>& ids)
{
    // Rows not known, a list of every row of the table, or a list reading (its rows may be read
    // from before the change): read again.
    if (ids.isEmpty() || !mBaseValid || !mDatabase || mReading || mFetching || !isFiltered())
        return true;
    QVector<long long> documents = ids;
    const NetSqlTableLocalized* localized = mBase.definition->localizedTable();
    if (localized && localized->name() == tableName && !ownersOfTexts(ids, documents))
        return true;
    if (holdsAnyOf(documents))
        return true;
    bool matches = true;
    return !matchesAnyOf(documents, matches) || matches;
}

bool DBViewModel::isFiltered() const
{
    return mBase.hasAdditionalTables || !mBase.where.trimmed().isEmpty() || !mBase.keywordJoin.trimmed().isEmpty();
}

bool DBViewModel::holdsAnyOf(const QVector<long long>& ids) const
{
    if (ids.isEmpty())
        return false;
    // Every id read is looked up (a million of them).
    MarkedIds marked(*std::max_element(ids.cbegin(), ids.cend()));
    for (long long id : ids)
        marked.mark(id);
    const auto held = [&marked](long long id) { return marked.has(id); };
    return std::any_of(mIds.cbegin(), mIds.cend(), held)
        || (mSortedIdsRead && std::any_of(mSortedIds.cbegin(), mSortedIds.cend(), held));
}

bool DBViewModel::matchesAnyOf(const QVector<long long>& ids, bool& matches)
{
    matches = false;
    const QString& id = mBase.mainIdColumn;
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    const bool withLocalized = !mBase.localizedTable.isEmpty()
        && (mBase.where.contains(localizedDot) || mBase.keywordJoin.contains(localizedDot));
    static const QString WHERE = QStringLiteral(" WHERE ");
    const QString where = mBase.where.startsWith(WHERE)
        ? WHERE + QLatin1Char('(') + mBase.where.mid(WHERE.size()) + QStringLiteral(") AND ")
        : WHERE;
    for (int from = 0; from < ids.size() && !matches; from += CHANGED_IDS_CHUNK) {
        const int count = qMin(CHANGED_IDS_CHUNK, ids.size() - from);
        QVariantList chunk;
        chunk.reserve(count);
        for (int i = from; i < from + count; ++i)
            chunk << ids.at(i);
        // The keyword search's matches of these documents as their texts are now.
        if (!mBase.keywordJoin.isEmpty() && mRequester) {
            QVariantList padded = chunk;
            while (padded.size() < idSlots(count))
                padded << QVariant(QVariant::LongLong);
            Errorable error;
            if (!mRequester->refreshMatches(mBase.definition, padded, &error))
                return fail(error.errorMessage());
        }
        const QString sql = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM ") + mBase.tablesAndMain
            + (withLocalized ? mBase.localizedJoin : QString()) + mBase.keywordJoin + where + id + QStringLiteral(" IN (")
            + placeholders(idSlots(count)) + QStringLiteral(") LIMIT 1");
        QSqlQuery* query = statement(sql);
        if (!query)
            return fail(mLastError);
        Errorable error;
        if (!SqlSession::readRows(query, filterValues(withLocalized) + chunk,
                                  [&matches](const QVector<QVariant>&) { matches = true; }, &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
    }
    return true;
}

bool DBViewModel::ownersOfTexts(const QVector<long long>& ids, QVector<long long>& owners)
{
    const NetSqlTableLocalized* localized = mBase.definition->localizedTable();
    owners.clear();
    QVector<long long> texts = ids;
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    for (int from = 0; from < texts.size(); from += CHANGED_IDS_CHUNK) {
        const int count = qMin(CHANGED_IDS_CHUNK, texts.size() - from);
        QVariantList chunk;
        chunk.reserve(count);
        for (int i = from; i < from + count; ++i)
            chunk << texts.at(i);
        const QString sql = QStringLiteral("SELECT ") + localized->fieldMainId()->sqlName() + QStringLiteral(" FROM ")
            + localized->sqlName() + QStringLiteral(" WHERE ") + localized->fieldId()->sqlName() + QStringLiteral(" IN (")
            + placeholders(idSlots(count)) + QStringLiteral(")");
        QSqlQuery* query = statement(sql);
        if (!query)
            return fail(mLastError);
        int found = 0;
        Errorable error;
        if (!SqlSession::readRows(
                query, chunk,
                [&owners, &found](const QVector<QVariant>& row) {
                    ++found;
                    owners << row.at(0).toLongLong();
                },
                &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
        if (found < count)
            return false;
    }
    return true;
}
