#pragma once
// What the products list shows for one product, in a list built now in the editing language.
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "MarketDatabaseModel.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

// The title of `column`, then its text (its `role`) for each product, in a list built now and searched for
// `search` when it is not empty; empty when the list can't be shown.
inline QStringList productsListColumn(const QList<long long>& productIds, int column, const QString& search = QString(),
                                      int role = Qt::DisplayRole)
{
    QStringList texts;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new DBViewProducts(&window);
    layout->addWidget(view);
    view->initializeDocView();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return texts;
    if (!search.isEmpty())
        view->setSearchText(search);
    const DBViewModel* rows = view->dbView()->model();
    texts << rows->headerData(column, Qt::Horizontal).toString();
    for (long long id : productIds)
        texts << rows->data(rows->index(rows->rowOfDocument(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, id)), column), role)
                     .toString();
    return texts;
}

// The text of `column` (0 the offline mark, 1 the name, 3 the prices) for the product; empty when
// the list can't be shown.
inline QString productsListCell(long long productId, int column)
{
    return productsListColumn({productId}, column).value(1);
}

// The tooltip of the product's cell in `column`.
inline QString productsListCellToolTip(long long productId, int column)
{
    return productsListColumn({productId}, column, QString(), Qt::ToolTipRole).value(1);
}
