/*
 * Counts and generates combinations as a recursion over the chosen groups. The count is taken
 * first, so an oversized request is refused before the recursion starts. The recursion then takes
 * one attribute from each group in turn and emits a combination once every group has given one.
 */
#include "CombinationHelper.h"

#include <QLocale>

#include <limits>

qint64 CombinationHelper::computeCountCombinations(const QList<AttrGroup>& groups) const
{
    if (groups.isEmpty())
        return 0;
    const qint64 largest = std::numeric_limits<qint64>::max();
    qint64 count = 1;
    // An empty group gives 0 even when earlier groups have already capped the count.
    for (const AttrGroup& group : groups) {
        const qint64 attributes = group.count();
        if (attributes == 0)
            return 0;
        // Dividing before multiplying detects overflow without causing it. Groups of 3 and 4
        // attributes give 12.
        count = count > largest / attributes ? largest : count * attributes;
    }
    return count;
}

bool CombinationHelper::checkCountCombinations(const QList<AttrGroup>& groups, QString* message) const
{
    const qint64 count = computeCountCombinations(groups);
    if (count <= MAX_COMBINATIONS)
        return true;
    if (message) {
        *message = tr("These attributes would make %1 combinations. A product can have at most %Ln combination(s): "
                      "choose fewer attributes.", nullptr, int(MAX_COMBINATIONS))
                       .arg(QLocale().toString(count));
    }
    return false;
}

bool CombinationHelper::computeAllCombinations(const QList<AttrGroup>& groups, QList<AttrCombination>& out) const
{
    if (!checkCountCombinations(groups))
        return false;
    QList<qint64> ids;
    exploreCombinations(groups, 0, ids, 0, out);
    return true;
}

void CombinationHelper::exploreCombinations(const QList<AttrGroup>& groups, int start, QList<qint64>& ids, int depth,
                                            QList<AttrCombination>& out) const
{
    const int n = groups.count();
    if (start >= n) {
        if (depth == n) {
            AttrCombination combination;
            combination.mIdsAttributes = ids;
            out.append(combination);
        }
        return;
    }
    // A path that passes over a group can never take one attribute of every group, so only
    // the group at `depth` is explored (the others would produce nothing).
    for (int i = start; i < n && i <= depth; ++i) {
        for (qint64 id : groups.at(i).mAttributes.mIds) {
            // Each branch extends its own copy, so siblings start from the same prefix: groups
            // {1,2} and {7,8} give 1 7, 1 8, 2 7, 2 8.
            QList<qint64> next = ids;
            next.append(id);
            exploreCombinations(groups, i + 1, next, depth + 1, out);
        }
    }
}
