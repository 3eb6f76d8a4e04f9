#pragma once
#include "CombinationList.h"

#include <QCoreApplication>
#include <QList>

// Turns the attributes chosen per group into every combination (the cartesian product).
class CombinationHelper
{
    Q_DECLARE_TR_FUNCTIONS(CombinationHelper)
public:
    // Above this many combinations a generation is refused: the editor lists, saves and reloads
    // every combination of a product at once.
    static constexpr qint64 MAX_COMBINATIONS = 10000;

    CombinationHelper() = default;

    // The product of the groups' counts, 0 for no group. Computed in 64 bits; a product beyond
    // the 64-bit range gives the largest 64-bit value.
    qint64 computeCountCombinations(const QList<AttrGroup>& groups) const;
    // True when the groups give at most MAX_COMBINATIONS combinations; otherwise `message`
    // (when given) says how many they would give and what the limit is.
    bool checkCountCombinations(const QList<AttrGroup>& groups, QString* message = nullptr) const;
    // Appends every combination to `out`, ids in group order, the last group varying fastest.
    // No group gives one combination without ids; a group without attribute gives none.
    // Refused (false, `out` untouched) above MAX_COMBINATIONS.
    bool computeAllCombinations(const QList<AttrGroup>& groups, QList<AttrCombination>& out) const;
    void exploreCombinations(const QList<AttrGroup>& groups, int start, QList<qint64>& ids, int depth,
                             QList<AttrCombination>& out) const;
};
