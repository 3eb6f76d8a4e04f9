/*
 * Two passes, new list first, sort documents into added, updated and removed; the second needs the
 * ids gathered by the first.
 */
#include "DocumentComputation.h"

#include <QSet>

DocumentComputation::DocumentComputation(const QList<Document>& oldList, const QList<Document>& newList)
    : mOldList(oldList)
    , mNewList(newList)
{
    QSet<DocumentID> kept;
    for (const Document& doc : mNewList) {
        if (doc.sqlId() < 0) {
            mAdded.append(doc);
            continue;
        }
        // A repeated id counts once: its first occurrence decides whether it is updated.
        if (kept.contains(doc.id()))
            continue;
        kept.insert(doc.id());
        if (doc.modified())
            mUpdated.append(doc);
    }
    for (const Document& doc : mOldList) {
        if (doc.sqlId() >= 0 && !kept.contains(doc.id()))
            mRemoved.append(doc);
    }
}
