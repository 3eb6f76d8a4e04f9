#pragma once
#include "RelationRecord.h"

#include <QList>

// The difference between two lists of relation records, compared by link (relation table
// and the two linked ids): links only in the new list are added, links only in the old
// list removed, and links in both whose other values (a position) differ updated.
// GenericDocumentManager::commitChangements writes it.
class RelationRecordComputation
{
public:
    RelationRecordComputation() = default;
    RelationRecordComputation(const QList<RelationRecord>& oldList, const QList<RelationRecord>& newList);

    const QList<RelationRecord>& oldList() const { return mOldList; }
    const QList<RelationRecord>& newList() const { return mNewList; }
    const QList<RelationRecord>& added() const { return mAdded; }
    const QList<RelationRecord>& removed() const { return mRemoved; }
    // Stored records carrying their new values.
    const QList<RelationRecord>& updated() const { return mUpdated; }
    bool isEmpty() const { return mAdded.isEmpty() && mRemoved.isEmpty() && mUpdated.isEmpty(); }

private:
    QList<RelationRecord> mOldList;
    QList<RelationRecord> mNewList;
    QList<RelationRecord> mAdded;
    QList<RelationRecord> mRemoved;
    QList<RelationRecord> mUpdated;
};
