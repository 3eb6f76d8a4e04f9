#pragma once
#include "ColumnDef.h"

#include <QList>

// The columns of a list (owned), in display order, and whether each row shows its
// document's thumbnail (first image of the document, or the view's default image) in the
// row header (DBViewHeader).
class ModelViewIndexDef
{
public:
    explicit ModelViewIndexDef(bool displayThumbnail = false) : mDisplayThumbnail(displayThumbnail) {}
    ~ModelViewIndexDef();
    ModelViewIndexDef(const ModelViewIndexDef&) = delete;
    ModelViewIndexDef& operator=(const ModelViewIndexDef&) = delete;

    // Takes ownership.
    void appendColumn(ColumnDef* column);
    ModelViewIndexDef& operator<<(ColumnDef* column) { appendColumn(column); return *this; }
    const QList<ColumnDef*>& columns() const { return mColumns; }
    int columnCount() const { return mColumns.size(); }

    // The boolean option of the column model: thumbnails in the row header.
    bool displayThumbnail() const { return mDisplayThumbnail; }
    void setDisplayThumbnail(bool display) { mDisplayThumbnail = display; }

private:
    QList<ColumnDef*> mColumns;
    bool mDisplayThumbnail;
};
