/*
 * Fills in the product editor from a single set of values and reads the same set back from the
 * database, so that a test can compare what was typed with what was stored. applyProductEdit()
 * drives the widgets but doesn't save: the caller has to do that before storedProductEdit() can
 * see the edit. Equality and a readable description let QCOMPARE work on the whole set at once.
 * Files are the exception to a direct comparison, since they go in as paths and come back as
 * names.
 */
#pragma once
// One set of values for every page of the product editor, typed in through its widgets as a
// merchant would, and the same values read back from the database.
#include "CategoryChips.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "ImageResourceButton.h"
#include "ListProductDeliveryWays.h"
#include "NetSqlRecordFile.h"
#include "StockDataRecord.h"
#include "TabDelivery.h"
#include "TabDematResource.h"
#include "TabGeneralWidget.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "MerchantClicks.h"

#include <QLineEdit>
#include <QtTest>
#include <QToolButton>
#include <algorithm>

struct ProductEdit
{
    QString name;
    QString reference;
    double price = 0;
    int stock = 0;
    QList<long long> categories; // sorted
    // -1 stands for no category chosen.
    long long defaultCategory = -1;
    QList<long long> deliveryWays; // sorted
    // Paths of files to add when editing; the stored files' names when read back.
    QStringList images;
    QStringList downloads;
};

// Lists are compared in order, which is why the ids have to be sorted on both sides. The price is
// compared exactly.
inline bool operator==(const ProductEdit& a, const ProductEdit& b)
{
    return a.name == b.name && a.reference == b.reference && a.price == b.price && a.stock == b.stock
        && a.categories == b.categories && a.defaultCategory == b.defaultCategory && a.deliveryWays == b.deliveryWays
        && a.images == b.images && a.downloads == b.downloads;
}

inline QString describe(const ProductEdit& edit)
{
    auto ids = [](const QList<long long>& list) {
        QStringList texts;
        for (long long id : list)
            texts << QString::number(id);
        return texts.join(QLatin1Char(','));
    };
    return QStringLiteral("name '%1' reference '%2' price %3 stock %4 categories [%5] default %6 delivery [%7] "
                          "images [%8] downloads [%9]")
        .arg(edit.name, edit.reference)
        .arg(edit.price)
        .arg(edit.stock)
        .arg(ids(edit.categories))
        .arg(edit.defaultCategory)
        .arg(ids(edit.deliveryWays), edit.images.join(QLatin1Char(',')), edit.downloads.join(QLatin1Char(',')));
}

namespace QTest {
// QCOMPARE calls this to print both sides when they differ. Qt Test frees the text with delete[],
// hence qstrdup.
template <>
inline char* toString(const ProductEdit& edit)
{
    return qstrdup(qPrintable(describe(edit)));
}
} // namespace QTest

// Types `edit` into the editor's pages; `allCategories` are the categories to uncheck when not
// in edit.categories.
inline void applyProductEdit(FrameEditOneProduct& frame, const ProductEdit& edit, const QList<long long>& allCategories)
{
    // Shown only if it isn't yet, since the clicks below need a visible window.
    QVERIFY(frame.isVisible() || showOnScreen(&frame));
    frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"))->setText(edit.name);
    frame.findChild<QLineEdit*>(QStringLiteral("edit_reference"))->setText(edit.reference);
    frame.findChild<QLineEdit*>(QStringLiteral("edit_amount_ht"))->setText(QString::number(edit.price));
    // The quantity field may be absent from the editor; the stock is then left alone.
    if (auto* quantity = frame.findChild<QLineEdit*>(QStringLiteral("edit_quantity")))
        quantity->setText(QString::number(edit.stock));

    auto* general = frame.findChild<TabGeneralWidget*>();
    // The chip clicked below is on this page, so the page has to be in front first.
    if (frame.tabWidget()->currentWidget() != general)
        merchantClickTab(frame.tabWidget(), frame.tabWidget()->indexOf(general));
    // Boxes are set both ways: with 1, 2 and 3 in `allCategories` and 2 in the edit, 1 and 3 are
    // unchecked and 2 is checked. Ids without an item in the tree are skipped.
    for (long long id : allCategories) {
        if (TreeCategoryItem* item = general->treeCategories()->findItem(id))
            item->setCheckState(0, edit.categories.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    // Done after the boxes, once the chips reflect the chosen categories. Without a chip for the
    // id, the default isn't touched.
    if (CategoryDisplayWidgetItem* chip = chipOf(general->categoryDisplay(), edit.defaultCategory))
        merchantClick(chip->defaultButton(), Qt::LeftButton);
    for (const QString& image : edit.images)
        general->imagesButton()->setFilePath(image);

    // The delivery and download pages are optional; an editor without one skips those values.
    if (auto* delivery = frame.findChild<TabDelivery*>())
        delivery->listDeliveryWays()->setCheckedIds(QSet<long long>(edit.deliveryWays.begin(), edit.deliveryWays.end()));
    if (auto* demat = frame.findChild<TabDematResource*>()) {
        for (const QString& file : edit.downloads)
            demat->filesButton()->setFilePath(file);
    }
}

// The product `id` as stored; images and downloads hold the stored files' names.
inline ProductEdit storedProductEdit(const LocalSqlDatabase* db, long long id, long long langId)
{
    // Returned with its defaults if the product can't be loaded.
    ProductEdit edit;
    DocumentProduct product(db, langId);
    if (!product.load(id))
        return edit;
    edit.name = product.valueString(FormProduct::F_LOC_NAME);
    edit.reference = product.valueString(TableProduct::F_REFERENCE);
    edit.price = product.value(FormProduct::F_PRICE).toDouble();
    edit.defaultCategory = product.getIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY);

    // The stock isn't a field of the product: it has its own record, found by the product's main
    // record id.
    StockDataRecord stock;
    stock.init(db, StockDataRecord::TYPE_STOCK_PRODUCT);
    stock.retrieveValues(product.mainRecordId());
    edit.stock = stock.initialStock();

    GenericDocumentManager manager(db);
    QList<RelationRecord> links;
    manager.getRelationsToDoc(product.id(), DocumentInfos::DOCUMENT_CATEGORY, links);
    for (const RelationRecord& link : qAsConst(links))
        edit.categories << link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY);
    // Emptied before reuse so that category links can't end up among the delivery ways.
    links.clear();
    manager.getRelationsToDoc(product.id(), DocumentInfos::DOCUMENT_GENERATED_CODE, links);
    for (const RelationRecord& link : qAsConst(links))
        edit.deliveryWays << link.link_idToDoc(DocumentInfos::DOCUMENT_GENERATED_CODE);
    // The database promises no order, and equality depends on it.
    std::sort(edit.categories.begin(), edit.categories.end());
    std::sort(edit.deliveryWays.begin(), edit.deliveryWays.end());

    const NetSqlTable* files = TableResourceFile::tableAttachFile(product.mainTable());
    // Images and downloads share one table of attached files and differ by key: the empty key
    // holds the images.
    for (const QString& key : {QString(), TabDematResource::KEY_DEMAT_FILES}) {
        QList<NetSqlRecordFile*> stored;
        NetSqlRecordFile::loadFiles(files, db, id, key, stored);
        for (NetSqlRecordFile* file : qAsConst(stored))
            (key.isEmpty() ? edit.images : edit.downloads) << file->fileName();
        // The loaded records belong to this function, and only their names are kept.
        qDeleteAll(stored);
    }
    return edit;
}
