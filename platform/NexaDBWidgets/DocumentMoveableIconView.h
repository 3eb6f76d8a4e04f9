#pragma once
// An icon view of documents of one type, in the edition language of the view. With automatic
// commit, every change signalled by emitModified() and every removal is written to the
// database at once (each document in its own transaction), and a commit that fails calls
// autoCommitFailed(); without it, changes wait for commitChangementDocuments().

#include "Document.h"
#include "MoveableIconView.h"

#include <QList>

class DocumentMoveableIconItem;
class LocalSqlDatabase;

class DocumentMoveableIconView : public MoveableIconView
{
    Q_OBJECT
public:
    DocumentMoveableIconView(QWidget* parent, DocumentID::TypeDocument type);

    DocumentID::TypeDocument typeDocument() const { return mType; }
    long long idLang() const { return mIdLang; }
    const LocalSqlDatabase* database() const;

    void setAutoCommit(bool on) { mAutoCommit = on; }
    bool isAutoCommit() const { return mAutoCommit; }

    QList<DocumentMoveableIconItem*> documentItems() const;
    DocumentMoveableIconItem* documentItem(const QString& key) const;

    // Trashes the removed documents, each after what depends on it (removeDependants), all in
    // one transaction; then writes the documents that are new or modified. Stops at the first
    // failure (logged) and returns false.
    bool commitChangementDocuments();
    // `base` when no document of the view has it as `field`, else "base 2", "base 3"...
    QString findNewDocumentItemName(const QString& base, const QString& field) const;
    // Selects the tile, alone, and scrolls to it.
    void selectNewItem(MoveableIconItem* item);

    bool removeItem(const QString& key) override;

public slots:
    virtual void refresh() = 0;
    void removeSelectedDocuments();
    void editSelectedDocuments();
    // Switches every document to the current edition language and redisplays the tiles.
    virtual void refreshLangs();
    void emitModified() override;

protected:
    // Edits one tile; true when it was changed. Typed views route it to their own editItem.
    virtual bool editDocumentItem(DocumentMoveableIconItem* item) = 0;
    // The slot that adds a document (the view's requestAddElement() calls it).
    virtual void addDocumentRequested() = 0;
    void itemAboutToBeRemoved(MoveableIconItem* item) override;
    // The documents' positions follow the view order.
    void itemsMoved() override;
    // Trashed at the next commit (a document not stored yet, or already recorded, is ignored).
    void recordRemoved(const Document& document);
    // An automatic commit failed (logged); what it did not write is still pending. The base
    // does nothing more.
    virtual void autoCommitFailed() {}
    // Forgets the removals not written yet (the view is about to show the stored documents).
    void discardPendingRemovals() { mRemoved.clear(); }
    // Called inside the removal's transaction before `removed` is trashed: removes what must not
    // outlive it. False rolls the whole removal back. Nothing by default.
    virtual bool removeDependants(const Document& removed);
    // Position for a document added at the end.
    int nextPosition() const;

private:
    DocumentID::TypeDocument mType;
    long long mIdLang;
    bool mAutoCommit = false;
    QList<Document> mRemoved;
};
