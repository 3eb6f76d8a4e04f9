/*
 * Keeps combinations in a map under the signature key computed from their attribute ids at
 * insertion. Key lookups go straight to the map, while searches by temporary id or default flag
 * walk the entries. Callers get copies or a const pointer, so a change reaches the list only
 * through append or update.
 */
#include "CombinationList.h"

AttrCombination::AttrCombination() : mDocumentCombination(nullptr, -1) {}

QString AttrCombination::signatureKey() const
{
    return DocumentDeclinaison::signatureKey(mIdsAttributes);
}

bool CombinationList::append(const AttrCombination& combination)
{
    const QString key = combination.signatureKey();
    if (mMapCombinations.contains(key))
        return false;
    mMapCombinations.insert(key, combination);
    return true;
}

bool CombinationList::update(const AttrCombination& combination)
{
    // The key comes from the current ids: if a copy's ids were changed since it was read, this
    // adds a second entry and leaves the one under the former key.
    const QString key = combination.signatureKey();
    if (key.isEmpty())
        return false;
    mMapCombinations.insert(key, combination);
    return true;
}

bool CombinationList::getCombination(const QString& key, AttrCombination& out) const
{
    const auto it = mMapCombinations.constFind(key);
    if (it == mMapCombinations.constEnd())
        return false;
    out = it.value();
    return true;
}

const AttrCombination* CombinationList::find(const QString& key) const
{
    const auto it = mMapCombinations.constFind(key);
    return it == mMapCombinations.constEnd() ? nullptr : &it.value();
}

bool CombinationList::findByTempId(qint64 id, AttrCombination& out) const
{
    for (const AttrCombination& combination : mMapCombinations) {
        if (combination.mTempId.id() == id) {
            out = combination;
            return true;
        }
    }
    return false;
}

bool CombinationList::removeByCombinationKey(const QString& key)
{
    return mMapCombinations.remove(key) > 0;
}

bool CombinationList::hasDefaultDeclinaison() const
{
    for (const AttrCombination& combination : mMapCombinations) {
        if (combination.mDocumentCombination.isDefaultDeclinaison())
            return true;
    }
    return false;
}

QList<QPair<qint64, qint64>> CombinationList::listTempIDRelationWithFiles() const
{
    QList<QPair<qint64, qint64>> pairs;
    for (const AttrCombination& combination : mMapCombinations) {
        // A combination 5 with files 8 and 9 gives (5,8) and (5,9); one without files gives no
        // pair.
        for (const VolatilTempID& file : combination.mFilesTempIds)
            pairs.append(qMakePair(combination.mTempId.id(), file.id()));
    }
    return pairs;
}
