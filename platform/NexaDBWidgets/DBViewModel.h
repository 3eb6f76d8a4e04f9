#pragma once
#include "DocumentFilteringRequester.h"
#include "DocumentID.h"
#include "ListIdReader.h"
#include "ListPages.h"
#include "ListPlace.h"
#include "ListReader.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QPixmap>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

class AdvancedSearchProperties;
class FieldRef;
class QSqlQuery;
class ModelViewIndexDef;
class LocalSqlDatabase;
class NetSqlTableLocalized;

// The Qt model of a list view over its ListReader (the list's ids in their order, their count,
// the SQL that reads them and the rows' values; see ListReader, ListIds): this model gives the
// view its rows, cells, roles and thumbnails, fetches pages as the view asks, keeps the values of
// the pages around those shown (ListPages) and signals every change of its rows to the view.
//
// Runs on the GUI thread. reload() fetches the first page: the new rows are read aside and the
// list shows the former ones until they are in (one reset); the rows are counted when a view asks
// (countRows, countRowsAway, totalRowCount), a page shorter than PAGE_SIZE ending a list not
// counted yet. The view asks for further pages (canFetchMore / fetchMore, PAGE_SIZE rows each) as
// it scrolls; canFetchMore() is false while a page is being read, so a fetch asked for meanwhile
// never reads it twice. A row's texts, pictures and colours are made the first time it is shown;
// the values of the pages least recently shown are let go beyond KEPT_PAGES and read again when
// shown. sort() reads the first page again in the column's order. The model empties and forgets
// its database when that closes (GlobalNexaDBEventDispatcher::databaseClosing).
//
// A read of every id (a sort that no index serves, a reload keeping the merchant's place, a
// keyword search) runs on a reading thread of its own (ListIdReader); the GUI thread waits for it
// at most READ_WAIT_MS, then the rows shown stay (readingChanged()) until the ids come, and a
// newer reload, search or sort supersedes it. requestFinished() is emitted once a reload's first
// page is in.
//
// The rows to be shown next (the WARM_PAGES pages after the last one read, or before it when the
// list is scrolled up) are brought into the file's cache on a thread of their own
// (ListIdReader::warm, ListReader::warmRequest), so that their reads on the list's connection
// wait for no disk. In a view, the rows after a reset's are brought in once those are painted
// (setWarmingAfterPaint).
class DBViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PAGE_SIZE = ListReader::PAGE_SIZE;
    // Pages whose values are kept: the rows around those on screen.
    static constexpr int KEPT_PAGES = 30;
    // How long the GUI thread waits for the ids read on the reading thread before the list
    // shows that it reads them.
    static constexpr int READ_WAIT_MS = ListReader::READ_WAIT_MS;
    // Sets that wait (READ_WAIT_MS by default; none for a test of what the merchant does while a
    // list reads).
    static void setReadWait(int msec) { ListReader::setReadWait(msec); }
    // A list of so few rows that reading them all is quick is waited for until read (at most
    // SMALL_READ_WAIT_MS): it never shows that it reads.
    static constexpr int FEW_ROWS = ListReader::FEW_ROWS;
    static constexpr int SMALL_READ_WAIT_MS = ListReader::SMALL_READ_WAIT_MS;
    // Pages brought into the file's cache ahead of the rows read.
    static constexpr int WARM_PAGES = 2;
    // Whether lists bring the rows to be shown next into the file's cache (on by default; off
    // for a benchmark's baseline).
    static void setWarming(bool on) { ListReader::setWarming(on); }
    // Whether rows are being brought into the file's cache (or are to be).
    bool isWarming() const;
    // Whether the warming of a reset's rows waits until the view has painted them
    // (paintedRows()): the first screen is not shared with a reading thread. Off by default.
    void setWarmingAfterPaint(bool after) { mWarmAfterPaint = after; }
    // The rows of the last reset are on screen: the warming they asked for starts.
    void paintedRows();
    bool isWarmingHeld() const { return mWarmHeld; }
    // Data roles beyond Qt's.
    enum Roles { DocumentIdRole = Qt::UserRole + 1, ValueRole };

    explicit DBViewModel(QObject* parent = nullptr);
    ~DBViewModel() override;

    void setDatabase(const LocalSqlDatabase* database) { mReader.setDatabase(database); }
    const LocalSqlDatabase* database() const { return mReader.database(); }
    void setTypeDocument(DocumentID::TypeDocument type) { mReader.setTypeDocument(type); }
    DocumentID::TypeDocument typeDocument() const { return mReader.typeDocument(); }
    // Not owned.
    void setRequester(DocumentFilteringRequester* requester) { mReader.setRequester(requester); }
    DocumentFilteringRequester* requester() const { return mReader.requester(); }
    void setSearchProperties(AdvancedSearchProperties* properties) { mReader.setSearchProperties(properties); }
    // Not owned (DBView owns it). Resets the model.
    void setModelViewIndexDef(const ModelViewIndexDef* def);
    const ModelViewIndexDef* modelViewIndexDef() const { return mDef; }
    // Language of localized values (-1: the current edition language).
    void setLangId(long long langId) { mReader.setLangId(langId); }
    void setDefaultImagePath(const QString& path) { mDefaultImagePath = path; }
    void setThumbnailSize(int size);
    void setRenderImageAsSquare(bool square) { mSquare = square; }
    // `file`'s picture at `size` (cut to a square, or whole), read and scaled once for every list
    // showing it at this size; null when it can't be read.
    static QPixmap thumbnail(const QString& file, int size, bool square);

    // Fetches the first page; false when a request fails (the model is empty). With
    // `allIds`, every id is read (on the reading thread), so that any row can be found at once
    // (fetchDocuments).
    bool reload(bool allIds = false);
    // Whether ids are being read on the reading thread (the rows shown are the former ones).
    bool isReading() const { return mReader.isReading(); }
    // The rows of these documents, fetching the ids up to the last of them, and at least
    // `rows` rows, when every id is read (reload(true)); the documents not found are left out.
    QHash<DocumentID, int> fetchDocuments(const QList<DocumentID>& ids, int rows = 0);
    // The rows of these documents among the rows fetched, or among every id read (reload(true)),
    // fetching none; `lastRow` (when given) the last of those beyond the rows fetched, else -1.
    QHash<DocumentID, int> rowsOfDocuments(const QList<DocumentID>& ids, int* lastRow = nullptr) const
    {
        return mReader.rowsOfDocuments(ids, lastRow);
    }
    // The rows of the documents whose SQL ids are `ids` (of the list's type, in any order) among
    // the rows fetched, or among every id read, as sorted ranges: the list's ids walked once.
    ListPlace::RowRanges rowRangesOf(const QVector<long long>& ids) const
    {
        return mReader.listIds().rowRangesOf(ids, mReader.isAllIdsRead());
    }
    // The SQL ids of the rows in `ranges` (fetched, or among every id read), in the rows' order.
    QVector<long long> sqlIdsOfRows(const ListPlace::RowRanges& ranges) const
    {
        return mReader.listIds().idsOfRows(ranges, mReader.isAllIdsRead());
    }
    // The document at `row`, fetched or among every id read (invalid beyond them).
    DocumentID documentIdRead(int row) const { return mReader.documentIdRead(row); }
    // Whether every id is read (the rows not fetched yet are fetched at once).
    bool isAllIdsRead() const { return mReader.isAllIdsRead(); }
    // Re-reads the values of these documents' fetched rows in place.
    void refreshDocuments(const QList<DocumentID>& ids);
    // Takes the rows of these documents (removed) out of the rows read at once, in a reset, the
    // values of the others kept; the list is read again after. False when none of them is fetched.
    bool leaveOut(const QList<DocumentID>& ids);

    // Rows matching the request, fetched or not: counted now when they are not yet.
    int totalRowCount() const;
    // Whether the rows are counted (or all read).
    bool isCounted() const { return mReader.total() >= 0; }
    // Whether the list is a keyword search's result.
    bool isSearching() const { return mReader.isSearching(); }
    // Counts the rows matching the request unless they are counted.
    void countRows() { mReader.countRows(); }
    // The same on a reading thread (ListIdReader), so that a count reading a large file from the
    // disk never holds the window: waited for at most COUNT_WAIT_MS, else counted once it comes
    // (unless the rows are counted meanwhile, or read again).
    void countRowsAway() { mReader.countRowsAway(); }
    static constexpr int COUNT_WAIT_MS = ListReader::COUNT_WAIT_MS;
    // Rows read so far (what rowCount() gives).
    int fetchedRowCount() const { return mReader.ids().size(); }
    // Fetches pages until `row` is fetched (false when out of range or a request fails).
    bool ensureRowFetched(int row);
    // Reads the ids of every row not fetched yet in one statement (their values are read when
    // shown); false when the request fails.
    bool fetchAllIds();
    // The same, run on the reading thread (the rows shown stay and the list says that it
    // reads, as for a sort); `then` runs once the ids are in (at once when they are quickly),
    // never when a reload or a sort supersedes the read.
    void fetchAllIds(const std::function<void()>& then);
    DocumentID documentId(int row) const { return mReader.documentId(row); }
    // Row of a fetched document (-1 when not fetched).
    int rowOfDocument(const DocumentID& id) const { return mReader.rowOfDocument(id); }
    // A value of a fetched row by logical field name (a field one of the columns shows, or
    // the id) or custom select alias.
    QVariant rowValue(int row, const QString& name) const;
    // Whether a change of rows of `tableName` (the main or localized table of the listed type;
    // `ids` their SQL ids, empty when not known) may change the rows of the list, which then
    // reads them again. Not when the list is filtered and none of the documents is among the ids
    // read nor matches the request now (the keyword search's matches of those documents made
    // again). A document not read yet that left the filter is counted until the next reload;
    // the pages still to come are read as the rows are now.
    bool isConcernedBy(const QString& tableName, const QVector<long long>& ids);
    // Number of sub-requests run since the model was made (for tests and benchmarks).
    int subRequestCount() const { return mSubRequestCount; }
    QString lastError() const { return mReader.lastError(); }

    // What data() gives for a fetched cell's display, decoration and foreground roles and its
    // text alignment, read at once (an item delegate asks for each role of each cell it
    // measures or paints); the other roles give nothing. False when `index` is not a fetched
    // cell of this model.
    struct ShownCell
    {
        const QVariant* display = nullptr;
        const QVariant* decoration = nullptr;
        const QVariant* foreground = nullptr;
        int alignment = 0;
    };
    bool shownCell(const QModelIndex& index, ShownCell& shown) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void requestFinished();
    // Ids are read on the reading thread (`reading`), for a sort or a reload, or no longer.
    void readingChanged(bool reading, bool sorting);

private:
    struct Cell
    {
        QVariant display;
        QVariant decoration;
        QVariant value;
        QVariant foreground;
        QString toolTip;
    };
    using ValueNames = ListReader::ValueNames;
    // A row's values and its columns' requests' results (read by the list reader, the requests
    // in the order of the columns' references that have one), and what is made of them here.
    struct Row : ListReader::RowValues
    {
        // Made from the values the first time the row is shown (makeCells).
        mutable QVector<Cell> cells;
        mutable bool cellsMade = false;
        QPixmap thumbnail;
    };

    // Gives the list reader the list's sort (its column's, orderByExpression()).
    void applySort();
    // ListReader::readNextIds in the list's sort.
    bool readNextIds(int limit, QVector<long long>& ids, QVariant& lastKey, ListIdReader::Request* wholeRead = nullptr);
    // Takes every id `job` read in the list's order, the rows not fetched yet added.
    void takeAllIds(ListIdReader::Job& job);
    // Adds the rows of every id read after the rows fetched, up to `end` (excluded).
    void takeSortedIds(int end);
    // A count on the reading thread is no longer wanted.
    void stopCounting() { mReader.stopCounting(); }
    // Reads the first page (after a reload when `reload`, else after a sort) and shows it in
    // place of the rows shown; the ids read on the reading thread are waited for or left to come.
    bool readFirstPage(bool reload);
    // A search's first page found before its every id (ListReader::previewRequest): shown in
    // place of the former rows while the rest is read, the request still running.
    void showPreview(const QVector<long long>& ids);
    // The rows read, swapped with `held` (a reload builds the new ones aside).
    struct HeldRows;
    void swapRows(HeldRows& held);
    // Reads the next page (after the fetched rows), ids and values.
    bool fetchPage();
    bool loadRows(const QVector<long long>& ids, QVector<Row>& out);
    // The values of a fetched row, its page read again when it was let go; null out of range.
    const Row* rowAt(int row) const;
    // Forgets every row read (ids, values, keys).
    void forgetRows();
    // The texts, pictures and colours shown for `row`, from its values and requests' results.
    void makeCells(const Row& row) const;
    // The fetched cell at `index` (its row's cells made), or null.
    const Cell* cellAt(const QModelIndex& index) const;
    // Qt::TextAlignmentRole of a cell of `column`.
    int alignmentOf(int column, const Cell& cell) const;
    void loadThumbnails(QVector<Row>& rows);
    QString orderByExpression() const;
    // The rows from `row` on are to be brought into the file's cache (once the event loop runs).
    void warmFrom(int row);
    // Starts the warming of the rows asked for by warmFrom (the rows whose values are kept left
    // out), superseding the one running.
    void startWarming();
    // Empties the model and forgets its database (which is closing).
    void releaseDatabase();
    // Empties the model, freeing its rows once the event loop has painted what replaces them.
    void dropRowsLater();

    // The list's ids, their count and the SQL that reads them.
    ListReader mReader;
    const ModelViewIndexDef* mDef = nullptr;
    QString mDefaultImagePath;
    int mThumbnailSize = 0;
    bool mSquare = true;

    // The rows' values by page, the pages least recently shown beyond KEPT_PAGES let go.
    using Pages = ListPages<Row>;
    mutable Pages mPages {PAGE_SIZE, KEPT_PAGES};
    // Each column's references, with where their values are among rows read with `mPlacedFor`'s
    // names, and their request's place among Row::requested (-1: none).
    struct PlacedRef
    {
        const FieldRef* ref;
        int at;
        int request;
        bool hasField;
    };
    mutable QVector<QVector<PlacedRef>> mPlaced;
    mutable QSharedPointer<const ValueNames> mPlacedFor;
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    int mSubRequestCount = 0;
    // A page is being read (reload, sort, fetchMore): no further fetch until it is in.
    bool mFetching = false;
    // The ids being read on the reading thread are for a reload (else a sort); a reload
    // superseded by a sort is finished by it.
    bool mReadingReload = false;
    // The list says that it reads.
    bool mReadingShown = false;
    // The first row to warm (-1: none), a warming posted, the page read last, the warming running.
    int mWarmFrom = -1;
    bool mWarmPosted = false;
    // Warmings wait for the rows' paint after each reset (setWarmingAfterPaint); one waits.
    bool mWarmAfterPaint = false;
    bool mWarmHeld = false;
    int mLastPageRead = -1;
    ListIdReader::Handle mWarming;
};
