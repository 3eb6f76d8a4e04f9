#pragma once
#include "Document.h"

#include <QList>

// The difference between two lists of documents, compared by identity: documents of the
// new list not stored yet are added, stored documents missing from the new list removed,
// and stored documents of the new list that report a modification updated.
// GenericDocumentManager::commitChangements writes it.
class DocumentComputation
{
public:
    DocumentComputation() = default;
    DocumentComputation(const QList<Document>& oldList, const QList<Document>& newList);

    const QList<Document>& oldList() const { return mOldList; }
    const QList<Document>& newList() const { return mNewList; }
    const QList<Document>& added() const { return mAdded; }
    const QList<Document>& removed() const { return mRemoved; }
    const QList<Document>& updated() const { return mUpdated; }
    bool isEmpty() const { return mAdded.isEmpty() && mRemoved.isEmpty() && mUpdated.isEmpty(); }

private:
    QList<Document> mOldList;
    QList<Document> mNewList;
    QList<Document> mAdded;
    QList<Document> mRemoved;
    QList<Document> mUpdated;
};
