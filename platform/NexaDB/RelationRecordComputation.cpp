/*
 * Sorts two lists of links into added, removed and updated ones, all in the constructor. Each
 * distinct new link is paired with at most one old link; the user fields of a pair are compared,
 * and old links left without a partner are removed.
 */
#include "RelationRecordComputation.h"

#include "NetSqlTable.h"

// Values a caller sets on a link (the framework's own columns excluded).
static bool isUserField(const RelationRecord& record, const QString& name)
{
    const Field* field = record.table() ? record.table()->getField(name) : nullptr;
    return field && FieldRoles::isCopied(field->role());
}

RelationRecordComputation::RelationRecordComputation(const QList<RelationRecord>& oldList,
                                                     const QList<RelationRecord>& newList)
    : mOldList(oldList)
    , mNewList(newList)
{
    QList<bool> oldMatched;
    for (int i = 0; i < mOldList.size(); ++i)
        oldMatched.append(false);
    QList<RelationRecord> seen;
    for (const RelationRecord& record : mNewList) {
        bool duplicate = false;
        for (const RelationRecord& other : qAsConst(seen))
            duplicate = duplicate || other.sameLink(record);
        // Of several new records with the same link, the first one counts and the others are
        // ignored.
        if (duplicate)
            continue;
        seen.append(record);
        int match = -1;
        for (int i = 0; i < mOldList.size() && match < 0; ++i) {
            // An old record is used once: with a link twice in the old list and once in the new,
            // the second copy ends up removed.
            if (!oldMatched.at(i) && mOldList.at(i).sameLink(record))
                match = i;
        }
        if (match < 0) {
            mAdded.append(record);
            continue;
        }
        oldMatched[match] = true;
        RelationRecord stored = mOldList.at(match);
        if (record.sqlId() >= 0)
            stored.setSqlId(record.sqlId());
        bool changed = false;
        for (auto it = record.values().constBegin(); it != record.values().constEnd(); ++it) {
            if (!isUserField(record, it.key()))
                continue;
            // The modified flag is cleared around setValue to learn whether this one value changed
            // anything, then its earlier state is merged back.
            const bool wasModified = stored.isModified();
            stored.setModified(false);
            stored.setValue(it.key(), it.value());
            changed = changed || stored.isModified();
            stored.setModified(wasModified || stored.isModified());
        }
        if (changed)
            mUpdated.append(stored);
    }
    for (int i = 0; i < mOldList.size(); ++i) {
        if (!oldMatched.at(i))
            mRemoved.append(mOldList.at(i));
    }
}
