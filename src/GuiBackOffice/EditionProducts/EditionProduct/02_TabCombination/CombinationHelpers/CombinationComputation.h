#pragma once
#include "CombinationList.h"

// Splits the combinations being edited against those stored: new (edited only), removed
// (stored only) and updated (in both, in their edited version). A key in both lists whose
// edited combination is not the stored row (removed and generated again) counts as removed and
// new. The caller sets both inputs, runs computeDifference() and reads the three outputs, each
// in key order.
class CombinationComputation
{
public:
    void computeDifference();

    const CombinationList* mOldList = nullptr;
    const CombinationList* mNewList = nullptr;
    QList<AttrCombination> mNewCombinations;
    QList<AttrCombination> mRemovedCombinations;
    QList<AttrCombination> mUpdatedCombinations;
};
