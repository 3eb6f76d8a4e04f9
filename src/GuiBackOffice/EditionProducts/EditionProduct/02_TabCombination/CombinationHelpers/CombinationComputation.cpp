#include "CombinationComputation.h"

#include <QSet>

namespace {

QSet<QString> signatureKeys(const QList<AttrCombination>& combinations)
{
    QSet<QString> keys;
    for (const AttrCombination& combination : combinations)
        keys.insert(combination.signatureKey());
    return keys;
}

} // namespace

void CombinationComputation::computeDifference()
{
    mNewCombinations.clear();
    mRemovedCombinations.clear();
    mUpdatedCombinations.clear();
    const QList<AttrCombination> stored = mOldList ? mOldList->list() : QList<AttrCombination>();
    const QList<AttrCombination> edited = mNewList ? mNewList->list() : QList<AttrCombination>();
    const QSet<QString> storedKeys = signatureKeys(stored);
    const QSet<QString> editedKeys = signatureKeys(edited);
    for (const AttrCombination& combination : edited) {
        if (storedKeys.contains(combination.signatureKey()))
            mUpdatedCombinations.append(combination);
        else
            mNewCombinations.append(combination);
    }
    for (const AttrCombination& combination : stored) {
        if (!editedKeys.contains(combination.signatureKey()))
            mRemovedCombinations.append(combination);
    }
}
