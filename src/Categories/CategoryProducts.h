#pragma once
// The products a category holds (linked to it, or having it as default category), and what
// becomes of them when categories are removed: none is left without a category.
#include <QList>
#include <QMap>
#include <QSet>
#include <QVariantList>
#include <QVector>

#include <functional>

class QSqlQuery;

class Errorable;
class LocalSqlDatabase;
class NetSqlTable;
class TableProduct;
class TableRelation;

class CategoryProducts
{
public:
    // The statements of keepProductsCategorised(), as its progress counts them.
    static constexpr int MOVE_STEPS = 5;

    explicit CategoryProducts(const LocalSqlDatabase* database);

    // The distinct products linked to one of `categories` or whose default category is one
    // of them. False when they can't be read.
    bool productsOf(const QSet<long long>& categories, QSet<long long>& products, Errorable* error = nullptr) const;

    // Gives every product of the `removed` categories a category that stays, before those are
    // removed and inside the caller's transaction; each change is saved for the next
    // synchronisation. A product whose default category goes takes the first of its other
    // categories in `order` (the categories that stay, in tree order), else the nearest
    // ancestor that stays of that default category (`parents`: each category's parent, -1
    // for the root); a product left with no category link is linked to its default category.
    // `changed` (when given) counts the products changed, and `changedIds` (when given) holds
    // their ids when they are at most `idsMax` (else none). A few statements on all the products
    // at once, whatever their number; `progress` (when given) hears each of them done (done,
    // total). False, with the reason, on failure.
    bool keepProductsCategorised(const QSet<long long>& removed, const QMap<long long, long long>& parents,
                                 const QList<long long>& order, int* changed = nullptr, Errorable* error = nullptr,
                                 const std::function<void(long long, long long)>& progress = {},
                                 QVector<long long>* changedIds = nullptr, int idsMax = 0) const;

private:
    bool fail(Errorable* error, const QString& message) const;
    // Runs `sql` with `values` on the calling thread's connection (into `result` when given).
    bool run(const QString& sql, const QVariantList& values, Errorable* error, QSqlQuery* result = nullptr) const;

    const LocalSqlDatabase* mDatabase;
    const TableProduct* mProducts = nullptr;
    const NetSqlTable* mCategories = nullptr;
    const TableRelation* mLinks = nullptr;
};
