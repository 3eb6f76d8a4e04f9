/*
 * The probe exposes two ways of filling a style option, and the check runs both for each cell from
 * copies of one base option, so a difference can only come from the delegates. Fields are compared
 * one by one, and the first mismatch ends the check through QVERIFY2, which returns from this
 * helper but not from its caller. The two counters are added to, never reset, so the caller sets
 * their starting values.
 */
#pragma once
// Compares, for every cell of a list's table, the style option its delegate fills (a cell read
// at once) with the one Qt's own delegate fills from the model's roles.
#include "DBViewItemDelegate.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

class ListOptionProbe : public DBViewItemDelegate
{
public:
    void ours(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }
    // The class-qualified call below skips virtual dispatch; an unqualified one would run the list
    // delegate's override and compare it with itself.
    void qts(QStyleOptionViewItem* option, const QModelIndex& index) const
    {
        QStyledItemDelegate::initStyleOption(option, index);
    }
};

// Selected or not, enabled or not; counts the cells with a picture and those given a colour.
inline void verifyListStyleOptions(QTableView* table, int* pictures, int* coloured)
{
    const QAbstractItemModel* rows = table->model();
    ListOptionProbe probe;
    const QStyle::State states[] {QStyle::State_Enabled, QStyle::State_Enabled | QStyle::State_Selected, QStyle::State_None};
    for (const QStyle::State state : states) {
        QStyleOptionViewItem base;
        base.initFrom(table);
        base.widget = table;
        // Set after initFrom(), which writes the state from the table's own and would overwrite
        // this one.
        base.state = state;
        base.decorationSize = QSize(16, 16);
        base.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Covers just the rows the model reports now; nothing here fetches more.
        for (int row = 0; row < rows->rowCount(); ++row) {
            for (int column = 0; column < rows->columnCount(); ++column) {
                const QModelIndex index = rows->index(row, column);
                QStyleOptionViewItem ours = base;
                QStyleOptionViewItem qts = base;
                probe.ours(&ours, index);
                probe.qts(&qts, index);
                const QByteArray cell = QStringLiteral("row %1, column %2").arg(row).arg(column).toUtf8();
                QVERIFY2(ours.features == qts.features, cell);
                QVERIFY2(ours.displayAlignment == qts.displayAlignment, cell);
                QVERIFY2(ours.text == qts.text, cell);
                QVERIFY2(ours.decorationSize == qts.decorationSize, cell);
                QVERIFY2(ours.icon.isNull() == qts.icon.isNull(), cell);
                // Icons have no equality operator, so their rendered pixels are compared.
                if (!qts.icon.isNull()) {
                    QVERIFY2(ours.icon.pixmap(qts.decorationSize).toImage() == qts.icon.pixmap(qts.decorationSize).toImage(),
                             cell);
                    // Counted once per state: a cell with a picture in all three adds 3.
                    ++*pictures;
                }
                QVERIFY2(ours.palette == qts.palette, cell);
                if (qts.palette.brush(QPalette::Text) != base.palette.brush(QPalette::Text))
                    ++*coloured;
                QVERIFY2(ours.index == qts.index && ours.index == index, cell);
                QVERIFY2(ours.backgroundBrush == qts.backgroundBrush, cell);
                QVERIFY2(ours.checkState == qts.checkState && ours.font == qts.font, cell);
                QVERIFY2(ours.styleObject == qts.styleObject, cell);
            }
        }
    }
}
