#pragma once
#include "DocumentID.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class AdvancedSearchDialog;
class AdvancedSearchProperties;
class DBView;
class Document;
class DocumentFilteringRequester;
class LocalSqlDatabase;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// A list of the documents of one type: a toolbar row (the caller's toolbar, the keyword
// search field, the advanced search button and, while the advanced search filters the list,
// an indication of it with a button that clears the filter), the table (DBView) and a central
// "add" button shown over an empty list. Subclasses set the columns (initViewColumns), the
// requester and the edit / add / remove operations.
//
// Selection protocol (for button boxes that connect by name): the signal
// selectionCountChanged(int) on every selection change and once after each reload; the
// slots addDocument(), removeSelectedDocuments(), editSelectedDocuments(),
// duplicateSelectedDocuments().
class NexaDBView : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `properties` (may be null).
    NexaDBView(QWidget* parent, DocumentID::TypeDocument type, AdvancedSearchProperties* properties);
    ~NexaDBView() override;

    // initViewColumns(), then the first load. Call once, after construction.
    void initializeDocView();

    DBView* dbView() const { return mDBView; }
    DocumentID::TypeDocument typeDocument() const { return mType; }
    AdvancedSearchProperties* searchProperties() const { return mProperties; }
    // The database listed: set explicitly, else the open project's (LocalDatabaseGuiThread).
    const LocalSqlDatabase* database() const;
    void setDatabase(const LocalSqlDatabase* database);

    // The requester whose SQL fills the list. Not owned: give it a Qt parent (the view takes
    // it as child when it has none). Without one the view makes a plain
    // DocumentFilteringRequester (local dialect) at initializeDocView().
    void setDocumentRequester(DocumentFilteringRequester* requester);
    DocumentFilteringRequester* documentRequester() const { return mRequester; }

    void enabledCentralAddButton(bool enabled);
    QPushButton* centralAddButton() const { return mCentralAddButton; }
    // Shows the central add button when it is enabled and the list is empty without a search.
    void updateVisibilityButtonAddNewItem();

    // Colour of the selected rows (and of the central add button).
    QColor color() const { return mColor; }
    void setColor(const QColor& color);
    // Picture of a document that has none (thumbnails).
    QString defaultImagePath() const { return mDefaultImagePath; }
    void setDefaultImagePath(const QString& path);
    // Thumbnails drawn square (cropped) or with their own proportions.
    void setRenderImageAsSquare(bool square);
    // Placed at the left of the view's top row (not owned before; the view takes it as child).
    void setToolbar(QWidget* toolbar);

    // Lists only these documents, also when the list is empty (then none), and reloads once
    // initialised. Ids of another type or below 0 name no document. The list is kept as given.
    void setRestritedIdDocs(const QList<DocumentID>& ids);
    QList<DocumentID> restritedIdDocs() const { return mRestrictedIds; }
    bool hasRestrictedIdDocs() const { return mRestricted; }

    // Previous / next from an editor: editSelectedDocuments(Document&) sets it (-1, +1 or 0);
    // after the edit the view moves the current row by it and opens that document.
    void setRelativeRowForPreviousNext(int relative) { mRelativeRowForPreviousNext = relative; }
    int relativeRowForPreviousNext() const { return mRelativeRowForPreviousNext; }
    // Row of the document being edited (0-based, over the whole list); -1 when none.
    int virtualRowIndexForPreviousNextButton() const;
    // Rows of the list (counted, fetched or not).
    int rowCount() const;

    QLineEdit* searchLineEdit() const { return mSearchEdit; }
    // Shown while the advanced search filter has criteria (updated at each reload); made the
    // first time a filter is on or they are asked for.
    QLabel* filterIndicator() const;
    QToolButton* clearFilterButton() const;
    // Runs a keyword search (empty: the whole list).
    void setSearchText(const QString& text);
    QString searchText() const;

    // Edits one document; true when it exists in the database afterwards. The base returns
    // false.
    virtual bool editSelectedDocuments(Document& doc);
    virtual void initViewColumns();

public slots:
    // New document of the view's type in the current edition language, edited with
    // editSelectedDocuments(Document&); the list reloads when that returns true.
    virtual void addDocument();
    // Removes the selected documents in one transaction (all or none), keyword index included,
    // then reloads and logs what it removed. The work is long work (LongWork): on a worker
    // thread while its box shows how far it is, with Stop (nothing removed) until the commit.
    virtual void removeSelectedDocuments();
    // Nothing in the base.
    virtual void duplicateSelectedDocuments();
    // Edits the current (or first selected) document; then, while the editor asked for the
    // previous / next one, moves the current row and edits that one; re-reads edited rows.
    void editSelectedDocuments();
    // After each reload (connected to the view's threadFinished()); nothing in the base.
    virtual void onRequestThreadFinished();
    // Runs the filter's dialog (newAdvancedSearchDialog); reloads
    // when it is accepted.
    void openAdvancedSearch();
    // Reloads the list (update mode 0, DBView::WRITTEN_ELSEWHERE or DBView::SEARCHED).
    void reload(int updateMode = 0);
    // Removes every criterion of the advanced search filter and reloads.
    void clearAdvancedSearch();

signals:
    void selectionCountChanged(int count);

protected:
    DocumentID::TypeDocument mType;
    // What removeSelectedDocuments() does, for `ids` (the selection, already read by a view that
    // asked about it first).
    void removeDocuments(const QList<DocumentID>& ids);
    // A new dialog editing the search filter (the caller owns it); null in the base: the view
    // has no advanced search dialog.
    virtual AdvancedSearchDialog* newAdvancedSearchDialog();

    AdvancedSearchProperties* mProperties;
    DocumentFilteringRequester* mRequester = nullptr;
    QColor mColor;
    QString mDefaultImagePath;
    int mRelativeRowForPreviousNext = 0;
    bool mRenderImageAsSquare = true;

private:
    void onSearchEdited();
    // Gives the requester the restriction of setRestritedIdDocs.
    void applyRestriction();
    void placeCentralAddButton();
    void updateFilterIndicator();
    void makeFilterIndicator();
    void resizeEvent(QResizeEvent* event) override;

    const LocalSqlDatabase* mDatabase = nullptr;
    DBView* mDBView;
    QVBoxLayout* mLayout;
    QHBoxLayout* mTopLayout;
    QWidget* mToolbar = nullptr;
    QLineEdit* mSearchEdit;
    QToolButton* mAdvancedButton;
    QLabel* mFilterLabel = nullptr;
    QToolButton* mClearFilterButton = nullptr;
    QPushButton* mCentralAddButton;
    bool mCentralAddEnabled = false;
    int mEditingRow = -1;
    bool mInitialized = false;
    QList<DocumentID> mRestrictedIds;
    bool mRestricted = false;
};
