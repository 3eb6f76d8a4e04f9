#pragma once
#include "DocumentDeclinaison.h"
#include "StockDataRecord.h"
#include "VolatilTempID.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The attribute ids chosen in one attribute group, in the order they were added.
class AttrList
{
public:
    AttrList& operator<<(qint64 id)
    {
        mIds.append(id);
        return *this;
    }
    int count() const { return mIds.count(); }

    QList<qint64> mIds;
};

// One attribute group with the attributes chosen in it for a generation.
class AttrGroup
{
public:
    int count() const { return mAttributes.count(); }

    qint64 mIdGroup = -1;
    AttrList mAttributes;
};

// One combination of a product: one attribute per attached group, with its record, its
// stock and the temporary ids that identify it and its images before anything is saved.
class AttrCombination
{
public:
    AttrCombination();

    // DocumentDeclinaison::signatureKey of the attribute ids.
    QString signatureKey() const;
    QString toString() const { return signatureKey(); }

    QList<qint64> mIdsAttributes;
    DocumentDeclinaison mDocumentCombination;
    StockDataRecord mStockRecord;
    VolatilTempID mTempId;
    ListVolatilTempID mFilesTempIds;
};

// The combinations of one product by signature key. Iteration is in ascending text order of
// the keys ("10_3" before "9_3"); list() gives that order to every caller.
class CombinationList
{
public:
    void clear() { mMapCombinations.clear(); }
    int count() const { return mMapCombinations.count(); }
    QList<AttrCombination> list() const { return mMapCombinations.values(); }

    // Stores a copy under its key; false (and nothing changed) when the key is taken.
    bool append(const AttrCombination& combination);
    // Stores a copy under its key, replacing what was there; false for an empty key.
    bool update(const AttrCombination& combination);
    // False, `out` untouched, when the key is absent.
    bool getCombination(const QString& key, AttrCombination& out) const;
    // The combination stored under the key, null when absent; valid until the list changes.
    const AttrCombination* find(const QString& key) const;
    // The first combination, in key order, whose temporary id is `id`.
    bool findByTempId(qint64 id, AttrCombination& out) const;
    bool removeByCombinationKey(const QString& key);
    bool hasDefaultDeclinaison() const;
    // (combination temporary id, file temporary id) for every file of every combination, in
    // key order then file order.
    QList<QPair<qint64, qint64>> listTempIDRelationWithFiles() const;

private:
    QMap<QString, AttrCombination> mMapCombinations;
};
