#include "CategoryProducts.h"

#include "DocumentInfos.h"
#include "Errorable.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "RelationRecord.h"
#include "SqlSession.h"
#include "TableCategory.h"
#include "TableProduct.h"
#include "TableRelation.h"

#include <QSqlQuery>

CategoryProducts::CategoryProducts(const LocalSqlDatabase* database)
    : mDatabase(database)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    if (!model)
        return;
    mProducts = dynamic_cast<const TableProduct*>(model->getNsTable(TableProduct::TABLE_NAME));
    mCategories = model->getNsTable(TableCategory::TABLE_NAME);
    if (mProducts && mCategories)
        mLinks = GenericDocumentManager::searchTableRelation(model, mProducts, mCategories);
}

bool CategoryProducts::fail(Errorable* error, const QString& message) const
{
    return failOn(error, message);
}

bool CategoryProducts::productsOf(const QSet<long long>& categories, QSet<long long>& products, Errorable* error) const
{
    if (!mProducts || !mLinks || !mProducts->fieldDefaultCategory())
        return fail(error, QStringLiteral("the model has no products in categories"));
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    const QString sql = QStringLiteral("SELECT ") + mProducts->fieldId()->sqlName() + QStringLiteral(" FROM ")
        + mProducts->sqlName() + QStringLiteral(" WHERE ") + mProducts->fieldDefaultCategory()->sqlName()
        + QStringLiteral(" = ? UNION SELECT ") + mLinks->fieldLinkTable(mProducts)->sqlName() + QStringLiteral(" FROM ")
        + mLinks->sqlName() + QStringLiteral(" WHERE ") + mLinks->fieldLinkTable(mCategories)->sqlName()
        + QStringLiteral(" = ?");
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    for (long long category : categories) {
        QueryFinisher finisher(query);
        query->bindValue(0, category);
        query->bindValue(1, category);
        if (!SqlSession::exec(query, error, QStringLiteral("products of a category")))
            return false;
        while (query->next())
            products.insert(query->value(0).toLongLong());
    }
    return true;
}

bool CategoryProducts::keepProductsCategorised(const QSet<long long>& removed, const QMap<long long, long long>& parents,
                                               const QList<long long>& order, int* changed, Errorable* error) const
{
    if (changed)
        *changed = 0;
    QSet<long long> products;
    if (removed.isEmpty() || !productsOf(removed, products, error))
        return removed.isEmpty();
    const auto staying = [&](long long category) {
        long long parent = parents.value(category, -1);
        while (removed.contains(parent))
            parent = parents.value(parent, -1);
        return parent >= 0 ? parent : order.value(0, -1);
    };
    const QString defaultField = mProducts->fieldDefaultCategory()->name();
    const GenericDocumentManager manager(mDatabase);
    for (long long id : qAsConst(products)) {
        const DocumentID product(MarketDatabaseModel::DOCUMENT_PRODUCT, id);
        QList<RelationRecord> links;
        NetSqlRecord record(mProducts, mDatabase);
        if (!manager.getRelationsToDoc(product, DocumentInfos::DOCUMENT_CATEGORY, links, error)
            || !record.load(id, error))
            return false;
        // Its categories that stay, in tree order (the root first).
        QList<long long> kept;
        long long firstRemoved = -1;
        for (const RelationRecord& link : qAsConst(links)) {
            const long long category = link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY);
            if (removed.contains(category))
                firstRemoved = firstRemoved < 0 ? category : firstRemoved;
            else if (!kept.contains(category))
                kept << category;
        }
        std::stable_sort(kept.begin(), kept.end(), [&order](long long a, long long b) {
            return uint(order.indexOf(a)) < uint(order.indexOf(b));
        });
        const QVariant stored = record.value(defaultField);
        long long target = stored.isNull() ? -1 : stored.toLongLong();
        if (target < 0 || removed.contains(target)) {
            if (!kept.isEmpty())
                target = kept.first();
            else
                target = staying(target >= 0 ? target : firstRemoved);
            if (target < 0)
                return fail(error, QStringLiteral("no category is left for product %1").arg(id));
            record.setValue(defaultField, target);
            if (!record.saveAndMarkAsUpdated(error))
                return false;
        }
        if (kept.isEmpty()) {
            RelationRecord link(mLinks, mDatabase);
            if (!link.linkDocToDoc(product.type(), id, DocumentInfos::DOCUMENT_CATEGORY, target)
                || !link.saveAndMarkAsUpdated(error))
                return fail(error, QStringLiteral("product %1 can't be linked to category %2").arg(id).arg(target));
        }
        if (changed)
            ++*changed;
    }
    return true;
}
