#pragma once
// What the products make of attribute groups, attributes, characteristics and characteristic
// values: the combinations made with an attribute, the product lines that name a characteristic
// or one of its values. Removing one of them first asks, naming how many products (and
// combinations) use it, and then removes what uses it in the same transaction, so that no
// combination is left without one of its attributes and no product line names nothing.
//
//   PropertyUsage usage(database);
//   usage.add(group);             // a group counts with its attributes
//   const QString question = usage.question();   // empty: nothing uses it
//   ... in the removal's transaction: PropertyUsage::removeDependants(attribute);
#include "DocumentID.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

class Document;
class LocalSqlDatabase;
class MoveableIconItem;
class DocumentMoveableIconView;

class PropertyUsage
{
    Q_DECLARE_TR_FUNCTIONS(PropertyUsage)

public:
    explicit PropertyUsage(const LocalSqlDatabase* database);

    // Counts what uses `removed` (a group or characteristic with its children). False when a
    // read fails.
    bool add(const Document& removed);
    int productCount() const { return mProducts.size(); }
    int combinationCount() const { return mCombinations.size(); }
    // The question to ask before the removal; empty when nothing counted uses it.
    QString question() const;

    // Removes, inside the caller's transaction, what uses `removed` itself (its children are
    // removed on their own): the combinations made with an attribute, with their stock and
    // links (the default moves to a combination that stays), or the product lines naming a
    // characteristic or value. False when a write fails.
    static bool removeDependants(const Document& removed);

    // The question of `view` before the removal of `items`: the one above when products use
    // them, the view's plain question otherwise. True on Yes.
    static bool confirmRemoval(DocumentMoveableIconView* view, const QList<MoveableIconItem*>& items);

private:
    bool addAttribute(const DocumentID& attribute, long long language);
    bool addProductLines(const DocumentID& property, long long language);

    const LocalSqlDatabase* mDatabase;
    QSet<long long> mProducts;
    QSet<long long> mCombinations;
};
