#include "NexaDBView.h"

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchProperties.h"
#include "DBListStyle.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "Document.h"
#include "DocumentDef.h"
#include "DocumentFilteringRequester.h"
#include "FullTextIndexerRequester.h"
#include "Errorable.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "KeptForProgram.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "MessageBoxDravo.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "SqlSession.h"
#include "SqliteFailure.h"
#include "SqliteQueryMultiThread.h"
#include "TransactionSqlToken.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const int SEARCH_DELAY_MS = 300;
// The list telling the others of its own removal (it has reloaded already).
const NexaDBView* gAnnouncingList = nullptr;

const NetSqlTable* mainTableOf(const LocalSqlDatabase* database, DocumentID::TypeDocument type)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const DocumentDef* def = model ? model->documentDef(type) : nullptr;
    return def ? def->mainTable() : nullptr;
}

struct ButtonSizeKey
{
    QString text;
    QFont font;
    const QStyle* style;
    Qt::ToolButtonStyle buttonStyle;
    QSize iconSize;
    bool autoRaise;
    int dpiX;
    int dpiY;
    bool operator==(const ButtonSizeKey& other) const
    {
        return style == other.style && buttonStyle == other.buttonStyle && iconSize == other.iconSize
            && autoRaise == other.autoRaise && dpiX == other.dpiX && dpiY == other.dpiY && text == other.text
            && font == other.font;
    }
};
uint qHash(const ButtonSizeKey& key, uint seed)
{
    return ::qHash(key.text, seed) ^ ::qHash(key.font, seed) ^ ::qHash(quintptr(key.style), seed);
}

// A tool button of the list's bar. Its size is measured from its text (shaped each time) once
// per text, font, style, icon size and resolution, and kept for the buttons of every list; a
// button with an icon, a menu or an arrow is measured as usual. Drawn in the lists' style (its
// drawing kept, see DBListStyle).
class ListBarButton : public QToolButton
{
public:
    explicit ListBarButton(QWidget* parent) : QToolButton(parent)
    {
        if (DBListStyle* style = DBListStyle::shared())
            setStyle(style);
    }

    QSize sizeHint() const override
    {
        if (!icon().isNull() || menu() || arrowType() != Qt::NoArrow || popupMode() != QToolButton::DelayedPopup)
            return QToolButton::sizeHint();
        ensurePolished();
        const ButtonSizeKey key {text(), font(), style(), toolButtonStyle(), iconSize(), autoRaise(), logicalDpiX(), logicalDpiY()};
        return keptOrMade<ButtonSizeKey, QSize>(key, KEPT_SIZES_MAX, [this]() { return QToolButton::sizeHint(); });
    }

private:
    static const int KEPT_SIZES_MAX = 256;
};

// The list's search field: Return searches and goes no further, so that a list in a dialog
// never accepts the dialog through its default button.
class SearchLineEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

SearchLineEdit* newSearchEdit(QWidget* parent)
{
    auto* edit = new SearchLineEdit(parent);
    // Its panel copied when drawn again over the same pixels, its clear button's icon read
    // once (see DBListStyle).
    if (DBListStyle* style = DBListStyle::shared())
        edit->setStyle(style);
    edit->setPlaceholderText(NexaDBView::tr("Search"));
    edit->setClearButtonEnabled(true);
    edit->setMinimumWidth(200);
    return edit;
}

ListBarButton* newAdvancedButton(QWidget* parent)
{
    auto* button = new ListBarButton(parent);
    button->setText(NexaDBView::tr("Advanced search"));
    return button;
}

// The search field and the advanced search button of the next list, made ahead with its table
// (DBView::made): without a parent, never shown.
SearchLineEdit* gSpareSearch = nullptr;
ListBarButton* gSpareAdvanced = nullptr;
bool gSpareBarDeletionAdded = false;

void makeSpareBar()
{
    if (gSpareSearch)
        return;
    if (!gSpareBarDeletionAdded) {
        gSpareBarDeletionAdded = true;
        qAddPostRoutine([]() {
            delete gSpareSearch;
            delete gSpareAdvanced;
            gSpareSearch = nullptr;
            gSpareAdvanced = nullptr;
            gSpareBarDeletionAdded = false;
        });
    }
    gSpareSearch = newSearchEdit(nullptr);
    gSpareAdvanced = newAdvancedButton(nullptr);
}

const bool gSpareBarMade = (DBView::addSpareMaker(&makeSpareBar), true);

// `spare` given to `parent` when made ahead, else a new widget from `make`.
template <typename Widget, typename Make>
Widget* takenOrMade(Widget*& spare, QWidget* parent, Make make)
{
    if (!spare)
        return make(parent);
    Widget* widget = spare;
    spare = nullptr;
    widget->setParent(parent);
    return widget;
}
} // namespace

NexaDBView::NexaDBView(QWidget* parent, DocumentID::TypeDocument type, AdvancedSearchProperties* properties)
    : QWidget(parent), mType(type), mProperties(properties)
{
    mColor = palette().color(QPalette::Highlight);
    mLayout = new QVBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mTopLayout = new QHBoxLayout();
    mTopLayout->addStretch(1);
    mSearchEdit = takenOrMade(gSpareSearch, this, newSearchEdit);
    mTopLayout->addWidget(mSearchEdit);
    mAdvancedButton = takenOrMade(gSpareAdvanced, this, newAdvancedButton);
    mAdvancedButton->setVisible(mProperties != nullptr);
    mTopLayout->addWidget(mAdvancedButton);
    mLayout->addLayout(mTopLayout);
    mDBView = DBView::made(this);
    mLayout->addWidget(mDBView, 1);
    mCentralAddButton = new QPushButton(mDBView);
    mCentralAddButton->hide();

    // Typing searches after a short pause; Return searches at once.
    auto* searchTimer = new QTimer(this);
    searchTimer->setSingleShot(true);
    searchTimer->setInterval(SEARCH_DELAY_MS);
    connect(mSearchEdit, &QLineEdit::textEdited, searchTimer, QOverload<>::of(&QTimer::start));
    connect(mSearchEdit, &QLineEdit::textChanged, this, [this, searchTimer](const QString& text) {
        if (text.isEmpty())
            searchTimer->start();
    });
    connect(searchTimer, &QTimer::timeout, this, &NexaDBView::onSearchEdited);
    connect(mSearchEdit, &QLineEdit::returnPressed, this, [this, searchTimer]() {
        searchTimer->stop();
        onSearchEdited();
    });
    connect(mAdvancedButton, &QToolButton::clicked, this, &NexaDBView::openAdvancedSearch);
    connect(mDBView, &DBView::selectionCountChanged, this, &NexaDBView::selectionCountChanged);
    connect(mDBView, &DBView::rowActivated, this, [this]() { editSelectedDocuments(); });
    // A request's rows may come later (DBView::startRequest).
    connect(mDBView, &DBView::threadFinished, this, &NexaDBView::updateVisibilityButtonAddNewItem);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this, [this]() {
        if (mInitialized)
            reload();
    });
    // Rows written elsewhere that the list shows: those of a table its rows refer to (as an
    // order shows its customer's name), or of its own documents (their main or localized rows)
    // unless the list is filtered and none of them is or becomes one of its rows.
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged, this,
            [this](const QString& tableName, const QVector<long long>& ids) {
                if (!mInitialized || gAnnouncingList == this)
                    return;
                const NetSqlTable* table = mainTableOf(database(), mType);
                if (!table)
                    return;
                const bool documents =
                    table->name() == tableName || NetSqlDatabase::localizedTableName(table->name()) == tableName;
                if (documents ? mDBView->model()->isConcernedBy(tableName, ids) : bool(table->foreignKeyOnTable(tableName)))
                    reload(DBView::WRITTEN_ELSEWHERE);
            });
}



NexaDBView::~NexaDBView()
{
    delete mProperties;
}

const LocalSqlDatabase* NexaDBView::database() const
{
    if (mDatabase)
        return mDatabase;
    LocalDatabaseGuiThread* gui = LocalDatabaseGuiThread::instance();
    return gui ? gui->activeDatabase() : nullptr;
}

void NexaDBView::setDatabase(const LocalSqlDatabase* database)
{
    mDatabase = database;
}

void NexaDBView::setDocumentRequester(DocumentFilteringRequester* requester)
{
    mRequester = requester;
    if (mRequester && !mRequester->parent())
        mRequester->setParent(this);
    applyRestriction();
    if (mInitialized)
        mDBView->setRequester(mRequester);
}

void NexaDBView::initializeDocView()
{
    initViewColumns();
    if (!mRequester)
        setDocumentRequester(new DocumentFilteringRequester(nullptr, SynchroConstant::SQL_FORMAT_LOCAL, nullptr, this));
    mRequester->setSearchText(searchText());
    mDBView->setTypeDocument(mType);
    mDBView->setRequester(mRequester);
    mDBView->setSearchProperties(mProperties);
    mDBView->setDefaultImagePath(mDefaultImagePath);
    mDBView->setRenderImageAsSquare(mRenderImageAsSquare);
    setColor(mColor);
    mInitialized = true;
    reload();
}

void NexaDBView::setRestritedIdDocs(const QList<DocumentID>& ids)
{
    mRestrictedIds = ids;
    mRestricted = true;
    applyRestriction();
    if (mInitialized)
        reload();
}

void NexaDBView::applyRestriction()
{
    if (!mRequester || !mRestricted)
        return;
    QList<long long> sqlIds;
    for (const DocumentID& id : qAsConst(mRestrictedIds)) {
        if (id.type() == mType && id.sqlId() >= 0)
            sqlIds << id.sqlId();
    }
    mRequester->setRestriction(sqlIds);
}

void NexaDBView::reload(int updateMode)
{
    const LocalSqlDatabase* db = database();
    mDBView->setDatabase(db);
    mDBView->setRequester(mRequester);
    if (mRequester)
        mRequester->initRequest(db, mRequester->synchroContext(), mDBView->modelViewIndexDef(), mRequester->restrictIds());
    mDBView->startRequest(updateMode, QList<DocumentID>(), QList<DocumentID>());
    updateVisibilityButtonAddNewItem();
    updateFilterIndicator();
}

void NexaDBView::clearAdvancedSearch()
{
    if (!mProperties)
        return;
    mProperties->clear();
    reload();
}

void NexaDBView::updateFilterIndicator()
{
    const bool filtered = mProperties && !mProperties->isEmpty();
    if (!filtered && !mFilterLabel)
        return;
    makeFilterIndicator();
    mFilterLabel->setVisible(filtered);
    mClearFilterButton->setVisible(filtered);
}

void NexaDBView::makeFilterIndicator()
{
    if (mFilterLabel)
        return;
    // Before the search box, hidden until a filter is on.
    const int at = mTopLayout->indexOf(mSearchEdit);
    mFilterLabel = new QLabel(tr("Advanced search filter on"), this);
    QFont bold = mFilterLabel->font();
    bold.setBold(true);
    mFilterLabel->setFont(bold);
    mFilterLabel->hide();
    mTopLayout->insertWidget(at, mFilterLabel);
    mClearFilterButton = new ListBarButton(this);
    mClearFilterButton->setText(tr("Clear filter"));
    mClearFilterButton->hide();
    mTopLayout->insertWidget(at + 1, mClearFilterButton);
    connect(mClearFilterButton, &QToolButton::clicked, this, &NexaDBView::clearAdvancedSearch);
}

QLabel* NexaDBView::filterIndicator() const
{
    const_cast<NexaDBView*>(this)->makeFilterIndicator();
    return mFilterLabel;
}

QToolButton* NexaDBView::clearFilterButton() const
{
    const_cast<NexaDBView*>(this)->makeFilterIndicator();
    return mClearFilterButton;
}

void NexaDBView::initViewColumns()
{
}

void NexaDBView::enabledCentralAddButton(bool enabled)
{
    mCentralAddEnabled = enabled;
    updateVisibilityButtonAddNewItem();
}

void NexaDBView::updateVisibilityButtonAddNewItem()
{
    // Each reload reads the first page: no row read is an empty list (counted or not).
    const bool empty = mInitialized && mDBView->model()->fetchedRowCount() == 0;
    const bool filtered = !searchText().isEmpty() || (mProperties && !mProperties->isEmpty());
    const bool visible = mCentralAddEnabled && empty && !filtered;
    if (visible) {
        mCentralAddButton->adjustSize();
        placeCentralAddButton();
        mCentralAddButton->raise();
    }
    mCentralAddButton->setVisible(visible);
}

void NexaDBView::placeCentralAddButton()
{
    const QSize size = mCentralAddButton->sizeHint().expandedTo(QSize(180, 40));
    mCentralAddButton->setGeometry((mDBView->width() - size.width()) / 2, (mDBView->height() - size.height()) / 2,
                                   size.width(), size.height());
}

void NexaDBView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden button is placed when it is shown.
    if (!mCentralAddButton->isHidden())
        placeCentralAddButton();
}

void NexaDBView::setColor(const QColor& color)
{
    mColor = color;
    if (!color.isValid())
        return;
    QPalette palette = mDBView->tableView()->palette();
    palette.setColor(QPalette::Highlight, color);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, color);
    palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
    // Set again (the view being initialized): nothing to give the table's children.
    QWidget* table = mDBView->tableView();
    if (table->testAttribute(Qt::WA_SetPalette) && palette == table->palette()
        && palette.resolve() == table->palette().resolve())
        return;
    table->setPalette(palette);
}

void NexaDBView::setDefaultImagePath(const QString& path)
{
    mDefaultImagePath = path;
    mDBView->setDefaultImagePath(path);
}

void NexaDBView::setRenderImageAsSquare(bool square)
{
    mRenderImageAsSquare = square;
    mDBView->setRenderImageAsSquare(square);
}

void NexaDBView::setToolbar(QWidget* toolbar)
{
    if (toolbar == mToolbar)
        return;
    if (mToolbar) {
        mTopLayout->removeWidget(mToolbar);
        mToolbar->hide();
    }
    mToolbar = toolbar;
    if (mToolbar) {
        mToolbar->setParent(this);
        mTopLayout->insertWidget(0, mToolbar);
        mToolbar->show();
    }
}

int NexaDBView::virtualRowIndexForPreviousNextButton() const
{
    return mEditingRow >= 0 ? mEditingRow : mDBView->currentRow();
}

int NexaDBView::rowCount() const
{
    return mDBView->model()->totalRowCount();
}

void NexaDBView::setSearchText(const QString& text)
{
    if (mSearchEdit->text() != text) {
        const bool blocked = mSearchEdit->blockSignals(true);
        mSearchEdit->setText(text);
        mSearchEdit->blockSignals(blocked);
    }
    onSearchEdited();
}

QString NexaDBView::searchText() const
{
    return mSearchEdit->text().trimmed();
}

void NexaDBView::onSearchEdited()
{
    if (!mRequester)
        return;
    if (mRequester->searchText() == searchText() && mInitialized)
        return;
    mRequester->setSearchText(searchText());
    if (mInitialized)
        reload(DBView::SEARCHED);
}

bool NexaDBView::editSelectedDocuments(Document&)
{
    return false;
}

void NexaDBView::addDocument()
{
    const LocalSqlDatabase* db = database();
    if (!db)
        return;
    Document doc(db, mType, GlobalNexaDBEventDispatcher::currentIdLang());
    if (!editSelectedDocuments(doc))
        return;
    if (doc.id().isValid())
        mDBView->setIdsToShow(QList<DocumentID>() << doc.id());
    reload();
}

void NexaDBView::editSelectedDocuments()
{
    const LocalSqlDatabase* db = database();
    DBViewModel* model = mDBView->model();
    int row = mDBView->currentRow();
    const QList<DocumentID> selected = mDBView->selectedDocIds();
    if (row < 0 || !selected.contains(model->documentId(row)))
        row = selected.isEmpty() ? -1 : model->rowOfDocument(selected.first());
    if (!db || row < 0)
        return;
    QList<DocumentID> edited;
    while (row >= 0) {
        const DocumentID id = model->documentId(row);
        Document doc(db, mType, GlobalNexaDBEventDispatcher::currentIdLang());
        Errorable error;
        if (!doc.load(id.sqlId(), &error)) {
            LOG_STREAM(2) << "list of type " << mType << ": document " << id.sqlId()
                          << " can't be loaded: " << error.errorMessage();
            break;
        }
        mEditingRow = row;
        mRelativeRowForPreviousNext = 0;
        if (editSelectedDocuments(doc))
            edited << id;
        const int next = row + mRelativeRowForPreviousNext;
        if (mRelativeRowForPreviousNext == 0 || next < 0 || next >= rowCount() || !mDBView->setCurrentRow(next))
            break;
        row = next;
    }
    mEditingRow = -1;
    mRelativeRowForPreviousNext = 0;
    if (!edited.isEmpty())
        mDBView->startRequest(1, edited, QList<DocumentID>());
}

void NexaDBView::removeSelectedDocuments()
{
    removeDocuments(mDBView->selectedDocIds());
}

namespace {

// Removes the documents `ids` in one transaction on the calling thread's connection: each
// document, then the keyword index's rows still to write, then the commit. False when anything
// fails or a stop is asked before the commit (`stopped` then true): nothing is removed.
bool removeInOneTransaction(const LocalSqlDatabase* db, DocumentID::TypeDocument type, long long lang,
                            const QList<DocumentID>& ids, const LongWork::Progress& progress, Errorable* error,
                            bool* stopped, int* gone)
{
    TransactionSqlToken token(db, QStringLiteral("removal"));
    SqlSession* session = token.isActive() ? SqlSession::get(db, error) : nullptr;
    if (!session) {
        error->setError(token.failure());
        return false;
    }
    // The bar: the documents, then the index rows still to write (known once the documents are
    // done), then the commit (busy).
    const long long count = ids.size();
    // A row removed meanwhile (a synchronisation, another list) is passed over: the others go.
    const NetSqlRecord probe(mainTableOf(db, type), db);
    for (int i = 0; i < ids.size(); ++i) {
        if (LongWork::stopRequested()) {
            *stopped = true;
            return false;
        }
        progress(i, count);
        const DocumentID& id = ids.at(i);
        bool found = true;
        if (probe.isValid() && probe.exists(id.sqlId(), found) && !found) {
            ++*gone;
            continue;
        }
        Document doc(db, type, lang);
        if (!doc.load(id.sqlId(), error) || !doc.removeAndMarkAsTrashed(error)) {
            *stopped = LongWork::stopRequested();
            if (!*stopped)
                LOG_STREAM(2) << "list of type " << type << ": removal of " << id.sqlId() << " failed";
            return false;
        }
    }
    const bool indexed = FullTextIndexerRequester::flushPending(session, error, [&](long long done, long long total) {
        progress(count + done, count + total);
    });
    if (!indexed || LongWork::stopRequested()) {
        *stopped = LongWork::stopRequested();
        return false;
    }
    progress(count, 0);
    SqliteQueryMultiThread::stopWithLongWork(SqliteQueryMultiThread::connection(db), false);
    return token.commit(error);
}

} // namespace

void NexaDBView::removeDocuments(const QList<DocumentID>& ids)
{
    const LocalSqlDatabase* db = database();
    const NetSqlTable* table = mainTableOf(db, mType);
    if (!db || !table || ids.isEmpty())
        return;
    const DocumentID::TypeDocument type = mType;
    const long long lang = GlobalNexaDBEventDispatcher::currentIdLang();
    const QThread* caller = QThread::currentThread();
    Errorable error;
    bool stopped = false;
    int gone = 0;
    // On the connection of the thread the work runs on. A stop is honoured until the commit
    // begins; the commit (with the checkpoint that may follow it) is waited for.
    const auto work = [&](const LongWork::Progress& progress) {
        bool committed = false;
        {
            const QSqlDatabase connection = SqliteQueryMultiThread::connection(db);
            SqliteQueryMultiThread::stopWithLongWork(connection, true);
            committed = removeInOneTransaction(db, type, lang, ids, progress, &error, &stopped, &gone);
            SqliteQueryMultiThread::stopWithLongWork(connection, false);
        }
        // A worker's own connection: its statements finalized, then closed.
        if (QThread::currentThread() != caller) {
            SqlSession::clearCurrentThread();
            SqliteQueryMultiThread::closeThreadConnexion(db);
        }
        return committed;
    };
    // Inside a transaction of this thread's connection, the work joins it; otherwise it runs
    // while the window stays painted, its box saying how far it is.
    const SqlSession* session = SqlSession::get(db);
    QElapsedTimer timer;
    timer.start();
    const bool removed = session && session->transactionDepth > 0
        ? work(LongWork::Progress([](long long, long long) {}))
        : LongWork::run(tr("Removal"), tr("Removing %n selected item(s)...", nullptr, ids.size()), work);
    const QString elapsed = QString::number(timer.elapsed());
    if (!removed) {
        if (stopped) {
            LOG_STREAM(1) << "list of type " << mType << ": removal of " << ids.size() << " stopped after " << elapsed
                          << " ms, nothing removed";
            return;
        }
        LOG_STREAM(2) << "list of type " << mType << ": removal of " << ids.size() << " failed, nothing removed: "
                      << error.errorMessage();
        MessageBoxDravo::warning(this, QString(), tr("Nothing was removed: %1").arg(SqliteFailure::why(error.lastError())));
        return;
    }
    LOG_STREAM(1) << "list of type " << mType << ": " << ids.size() - gone << " removed from table " << table->name() << " in "
                  << elapsed << " ms";
    mDBView->startRequest(0, QList<DocumentID>(), ids);
    updateVisibilityButtonAddNewItem();
    // The other lists showing the removed rows, or rows that referred to them, follow.
    QVector<long long> sqlIds;
    sqlIds.reserve(ids.size());
    for (const DocumentID& id : ids)
        sqlIds << id.sqlId();
    gAnnouncingList = this;
    GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(table->name(), sqlIds);
    gAnnouncingList = nullptr;
    if (gone == ids.size()) {
        MessageBoxDravo::information(this, QString(), tr("The selected item(s) had already been removed meanwhile.", nullptr, gone));
    } else if (gone > 0) {
        MessageBoxDravo::information(
            this, QString(), tr("%n of the selected items had already been removed meanwhile; the others are removed.", nullptr, gone));
    }
}

void NexaDBView::duplicateSelectedDocuments()
{
}

void NexaDBView::onRequestThreadFinished()
{
}

AdvancedSearchDialog* NexaDBView::newAdvancedSearchDialog()
{
    return nullptr;
}

void NexaDBView::openAdvancedSearch()
{
    if (!mProperties)
        return;
    AdvancedSearchDialog* dialog = newAdvancedSearchDialog();
    if (!dialog)
        return;
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (accepted)
        reload(DBView::SEARCHED);
}
