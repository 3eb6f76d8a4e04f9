/*
 * Holds the layout, look and click target of one tile, and keeps the connection as a stored
 * function until the button to connect exists.
 */
#include "GridButtonDef.h"

GridButtonDef::GridButtonDef(int column, int row, int columnSpan, int rowSpan)
    : mColumn(column), mRow(row), mColumnSpan(columnSpan), mRowSpan(rowSpan)
{
}

int GridButtonDef::column() const { return mColumn; }
int GridButtonDef::row() const { return mRow; }
int GridButtonDef::columnSpan() const { return mColumnSpan; }
int GridButtonDef::rowSpan() const { return mRowSpan; }

void GridButtonDef::connect(QObject* receiver, const char* slot)
{
    // The guard drops the connection if the receiver dies before the tile is built, and the byte
    // array keeps a copy of the slot's signature.
    QPointer<QObject> guard(receiver);
    const QByteArray method(slot);
    mConnector = [guard, method](QAbstractButton* tile) {
        if (guard)
            QObject::connect(tile, SIGNAL(clicked()), guard.data(), method.constData());
    };
}

void GridButtonDef::connectTile(QAbstractButton* tile) const
{
    if (mConnector)
        mConnector(tile);
}
