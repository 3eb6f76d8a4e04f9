#include "CombinationComputation.h"

#include <QHash>
#include <QSet>

void CombinationComputation::computeDifference()
{
    mNewCombinations.clear();
    mRemovedCombinations.clear();
    mUpdatedCombinations.clear();
    const QList<AttrCombination> stored = mOldList ? mOldList->list() : QList<AttrCombination>();
    const QList<AttrCombination> edited = mNewList ? mNewList->list() : QList<AttrCombination>();
    // Stored combinations by key, with the row id of their document.
    QHash<QString, qint64> storedRows;
    storedRows.reserve(stored.size());
    for (const AttrCombination& combination : stored)
        storedRows.insert(combination.signatureKey(), combination.mDocumentCombination.sqlId());
    // A key of both lists is one combination only when the edited one is still the stored row:
    // a combination removed and generated again has a fresh document, so the stored row goes
    // and the new one is written with its product and attribute links.
    QSet<QString> kept;
    for (const AttrCombination& combination : edited) {
        const QString key = combination.signatureKey();
        const auto row = storedRows.constFind(key);
        if (row != storedRows.constEnd() && row.value() == combination.mDocumentCombination.sqlId()) {
            kept.insert(key);
            mUpdatedCombinations.append(combination);
        } else {
            mNewCombinations.append(combination);
        }
    }
    for (const AttrCombination& combination : stored) {
        if (!kept.contains(combination.signatureKey()))
            mRemovedCombinations.append(combination);
    }
}
