#include "DBView.h"

#include "DBViewHeader.h"
#include "DBViewModel.h"
#include "ModelViewIndexDef.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const int DEFAULT_COLUMN_WIDTH = 140;
const int DEFAULT_ROW_HEIGHT = 26;
}

DBView::DBView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mTable = new QTableView(this);
    mHeader = new DBViewHeader(mTable);
    mTable->setVerticalHeader(mHeader);
    mModel = new DBViewModel(this);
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
    columns->setStretchLastSection(true);
    columns->setSortIndicator(0, Qt::DescendingOrder);
    mHeader->setDefaultSectionSize(DEFAULT_ROW_HEIGHT);
    mHeader->hide();
    // Sorting re-queries (DBViewModel::sort); the indicator starts on the first column.
    mTable->setSortingEnabled(true);
    layout->addWidget(mTable);

    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& index : deselected.indexes()) {
                    if (index.column() == 0)
                        mSelectionOrder.removeAll(mModel->documentId(index.row()));
                }
                for (const QModelIndex& index : selected.indexes()) {
                    if (index.column() != 0)
                        continue;
                    const DocumentID id = mModel->documentId(index.row());
                    if (!mSelectionOrder.contains(id))
                        mSelectionOrder.append(id);
                }
                emitSelectionCount();
            });
    connect(mModel, &QAbstractItemModel::modelReset, this, [this]() {
        mSelectionOrder.clear();
        emitSelectionCount();
    });
    connect(mTable, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
    connect(mHeader, &DBViewHeader::thumbnailSizeChanged, this, [this](int size) {
        mModel->setThumbnailSize(size);
        applyColumnWidths();
    });
}

DBView::~DBView()
{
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
        for (int i = 0; i < mDef->columnCount() && i < columns->count(); ++i) {
            const int width = mDef->columns().at(i)->width();
            if (width > 0)
                columns->resizeSection(i, width);
        }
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
    if (updateMode == 1 && idsToRemove.isEmpty() && mModel->modelViewIndexDef()) {
        mModel->refreshDocuments(idsToUpdate);
    } else {
        const QList<DocumentID> selected = selectedDocIds();
        const DocumentID current = currentDocId();
        mModel->reload();
        if (!selected.isEmpty()) {
            setSelectedDocIds(selected);
            const int row = mModel->rowOfDocument(current);
            if (row >= 0)
                mTable->selectionModel()->setCurrentIndex(mModel->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }
    emitSelectionCount();
    emit threadFinished();
}

QList<DocumentID> DBView::selectedDocIds() const
{
    QList<DocumentID> ids;
    QSet<DocumentID> selected;
    QList<DocumentID> byRow;
    for (const QModelIndex& index : mTable->selectionModel()->selectedRows()) {
        const DocumentID id = mModel->documentId(index.row());
        selected.insert(id);
        byRow << id;
    }
    for (const DocumentID& id : mSelectionOrder) {
        if (selected.contains(id))
            ids << id;
    }
    for (const DocumentID& id : byRow) {
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

void DBView::setSelectedDocIds(const QList<DocumentID>& ids)
{
    QItemSelectionModel* selection = mTable->selectionModel();
    selection->clearSelection();
    mSelectionOrder.clear();
    bool first = true;
    for (const DocumentID& id : ids) {
        const int row = mModel->rowOfDocument(id);
        if (row < 0)
            continue;
        const QModelIndex index = mModel->index(row, 0);
        if (first) {
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            mTable->scrollTo(index);
            first = false;
        }
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    emitSelectionCount();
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
    mTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mTable->scrollTo(index);
    return true;
}

DocumentID DBView::currentDocId() const
{
    return mModel->documentId(currentRow());
}

void DBView::emitSelectionCount()
{
    emit selectionCountChanged(mTable->selectionModel()->selectedRows().size());
}
