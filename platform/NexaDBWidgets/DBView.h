#pragma once
#include "DocumentID.h"
#include "ListPlace.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <QWidget>

class AdvancedSearchProperties;
class DBViewHeader;
class DBViewModel;
class DocumentFilteringRequester;
class LocalSqlDatabase;
class ModelViewIndexDef;
class QAbstractItemView;
class QLabel;
class QTableView;

// The table of a list view: a QTableView over a lazily loaded DBViewModel (its rows counted
// once its first screen is painted), rows selected
// whole (extended selection; select all takes every row, fetching those not read yet), sorted
// by clicking a column header (re-queried; the rows the merchant selects while a sort is read
// stay selected in the new order, shown). The columns
// share the list's width by their content (the rows on screen, never the whole list) after
// each reload and resize (a hidden list when it shows), until the merchant sizes one by hand; a column with a fixed width
// keeps it. The width each cell asks for is kept until its row, the rows or the look change,
// so that a resize lays no text out again.
// The merchant's place and the selection restored after a read are kept in a ListPlace: the
// table is given the selection in one range per run of rows, only for the rows it has fetched;
// the rows selected further down are selected as pages are fetched, and are counted and read
// (selectedDocIds) all the same.
class DBView : public QWidget
{
    Q_OBJECT
public:
    explicit DBView(QWidget* parent = nullptr);
    ~DBView() override;

    // Makes ready what the first list opened in `window` would load: the fonts it draws with
    // (its rows' font and the bold one its header is measured with) with their common glyphs
    // rendered, its search field's clear icon, and its table (with what addSpareMaker adds). For
    // after the window's first paint.
    static void prepareFirstList(const QWidget* window);
    // A list's table for `parent`: the one made ahead in the event loop after a list's first
    // paint when there is one (it has never shown rows), else a new one.
    static DBView* made(QWidget* parent);
    // Adds `maker` to what is made ahead with the next list's table: widgets of the layers
    // above, taken by the next list as its table is (made()).
    static void addSpareMaker(void (*maker)());

    QAbstractItemView* currentView() const;
    QTableView* tableView() const { return mTable; }
    // The row header (thumbnails).
    DBViewHeader* viewHeader() const { return mHeader; }
    DBViewModel* model() const { return mModel; }

    void setDatabase(const LocalSqlDatabase* database);
    void setTypeDocument(DocumentID::TypeDocument type);
    // Not owned.
    void setRequester(DocumentFilteringRequester* requester);
    DocumentFilteringRequester* requester() const;
    void setSearchProperties(AdvancedSearchProperties* properties);
    // Takes ownership (deletes the previous one).
    void setModelViewIndexDef(ModelViewIndexDef* def);
    ModelViewIndexDef* modelViewIndexDef() const { return mDef; }
    void setDefaultImagePath(const QString& path);
    void setRenderImageAsSquare(bool square);

    // Each column gets the width its header and the rows on screen need; what the list has
    // left is shared in proportion to those widths; when the list is too narrow, the widest
    // column gives way (down to its header's width).
    void fitColumnsToContents();
    // Whether the merchant sized a column (the columns are no longer fitted); settings that
    // restore the merchant's widths set it.
    bool columnsSizedByUser() const { return mColumnsSizedByUser; }
    void setColumnsSizedByUser(bool sized) { mColumnsSizedByUser = sized; }

    // Reloads with the view's requester, keeping the merchant's place: the rows at the top of
    // the list stay there, the selected rows stay selected (when they are gone, the row that
    // takes the current one's place), the current row stays in view. updateMode 1: the rows of
    // `idsToUpdate` were edited: they are shown and selected at their place in the sort. A list
    // scrolled or with a selection reads every id (on the reading thread, see DBViewModel):
    // the rows shown stay until they are in. threadFinished() is emitted once the place is
    // restored; a request made meanwhile takes the place of the one pending. What the merchant
    // does while the rows are read wins: the rows they scroll to and the rows they select (by
    // a click or a key) are the place restored, in place of the one taken here and of the
    // documents to show. The rows of `idsToRemove` leave the list at once, the row taking the
    // current one's place selected. updateMode WRITTEN_ELSEWHERE: rows were written by another
    // hand (a synchronisation, another program): a selected row gone leaves the selection, no
    // row taking its place. updateMode SEARCHED: the list's filter changed (a typed search, the
    // advanced filter): a selected row it no longer lists leaves the selection the same way,
    // as the merchant chose no other.
    static constexpr int WRITTEN_ELSEWHERE = 2;
    static constexpr int SEARCHED = 3;
    void startRequest(int updateMode, const QList<DocumentID>& idsToUpdate, const QList<DocumentID>& idsToRemove);
    // Whether the merchant changed the selection while the last request was read (the
    // selection restored is theirs).
    bool selectedWhileReading() const { return mMerchantSelected; }
    // The documents shown and selected once the next request is in, in place of the selection
    // (a new document, copies).
    void setIdsToShow(const QList<DocumentID>& ids);

    // Selected documents in selection order.
    QList<DocumentID> selectedDocIds() const;
    // How many rows are selected (at once, whatever their number).
    int selectedCount() const;
    // Selects those of the documents that are fetched, or found among every id read (the first
    // becomes current and is shown).
    void setSelectedDocIds(const QList<DocumentID>& ids);
    int currentRow() const;
    // Makes `row` current and selected, fetching pages up to it; false when out of range.
    bool setCurrentRow(int row);
    DocumentID currentDocId() const;

signals:
    // A request has finished (emitted on the GUI thread after each startRequest()).
    void threadFinished();
    void selectionCountChanged(int count);
    // A row was double-clicked or Return pressed on it.
    void rowActivated(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the table the next list takes, unless one is ready.
    static void makeSpare();

    void emitSelectionCount();
    void applyColumnWidths();
    // What startRequest() keeps of the merchant's place, and gives back once the rows are in.
    // With `sameRows` (a sort), a selection of every row but a few is kept as such.
    void capturePlace(bool sameRows = false);
    void restorePlace();
    // The model is about to show the rows read: what the merchant did meanwhile becomes the place.
    void takeMerchantsPlace();
    // Whether a change of the selection or of the rows in view now is the merchant's, made while
    // a request or a sort is read.
    bool isMerchantsMove() const;
    // A sort has ended: the rows the merchant selected meanwhile are selected again, shown.
    void restoreSortPlace();
    // Takes the rows of `ids` out of the list now, the place kept as restorePlace() keeps it;
    // false when none of them is listed.
    bool leaveOutRows(const QList<DocumentID>& ids);
    void onRequestFinished();
    // Selects `ranges` in as many ranges (`currentRow` current when not -1), without scrolling;
    // the documents of `order` found in `rows` are the order of the picks when they are few.
    void selectRows(const ListPlace::RowRanges& ranges, int currentRow, const QList<DocumentID>& order,
                    const QHash<DocumentID, int>& rows);
    // Scrolls so that the rows from the first to the last of `ranges` are in view, as many of them
    // as the view holds from the first.
    void showRows(const ListPlace::RowRanges& ranges);
    // The rows selected, as sorted ranges.
    ListPlace::RowRanges selectedRanges() const;
    // Selects `ranges` of rows just fetched, which were selected beyond the rows fetched.
    void selectFetchedRows(const ListPlace::RowRanges& ranges);
    // Fits the columns unless the merchant sized them; while the list is hidden, when it shows.
    void fitColumnsUnlessSized();
    // Lays the rows out and shows or hides the scroll bars at once (a shown list).
    void settleScrollBars();

    QTableView* mTable;
    DBViewHeader* mHeader;
    DBViewModel* mModel;
    ModelViewIndexDef* mDef = nullptr;
    bool mColumnsSizedByUser = false;
    // Column widths being set by the view itself, not by the merchant.
    bool mSizingColumns = false;
    // Columns to fit when the list shows.
    bool mFitPending = false;
    // Viewport width of the last fit.
    int mFittedWidth = -1;
    // The table's geometry being settled before a fit.
    bool mSettlingGeometries = false;
    // The merchant's place taken for a request or a sort, and the order of their picks.
    ListPlace mPlace;
    // A request of startRequest() is pending (its place to restore, threadFinished() to emit).
    bool mRequestPending = false;
    // The pending request's selected rows gone are replaced by the row in the current one's place.
    bool mStandInForGone = true;
    // The merchant selected rows or scrolled while the pending request was read; the view
    // itself is placing its rows (not the merchant).
    bool mMerchantSelected = false;
    bool mMerchantScrolled = false;
    bool mPlacing = false;
    bool mResetting = false;
    // A sort is read ("Sorting..."); the merchant's selection made meanwhile is to be restored
    // once its rows are in (held in mPlace).
    bool mSorting = false;
    bool mSortPlaceHeld = false;
    // "Sorting..." or "Reading..." over the rows while the ids are read.
    QLabel* mReadingLabel = nullptr;
    // Resets of the model so far; a count of the rows is posted (after a paint).
    int mReloads = 0;
    bool mCountPosted = false;
};
