#pragma once
// What the products list shows for one product, in a list built now in the editing language.
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "MarketDatabaseModel.h"

#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

// The text of `column` (0 the offline mark, 1 the name, 3 the prices) for the product; empty when
// the list can't be shown.
inline QString productsListCell(long long productId, int column)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new DBViewProducts(&window);
    layout->addWidget(view);
    view->initializeDocView();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QString();
    const DBViewModel* rows = view->dbView()->model();
    return rows->data(rows->index(rows->rowOfDocument(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, productId)), column))
        .toString();
}
