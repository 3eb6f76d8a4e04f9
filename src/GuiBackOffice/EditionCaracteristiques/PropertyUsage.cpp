/*
 * Finds what depends on a property through the document relations, then either counts it or
 * removes it. Counting gathers ids in two sets through add(), and question() turns their sizes
 * into text. Removal is a separate static path that keeps nothing from the count: it reads the
 * relations again, trashes each dependant, then repairs the default flag of the products
 * concerned. confirmRemoval() joins the counting half to a view's selection, and the views call
 * removeDependants() on their own.
 */
#include "PropertyUsage.h"

#include "DocumentDeclinaison.h"
#include "DocumentMoveableIconItem.h"
#include "DocumentMoveableIconView.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"

namespace {

using Model = MarketDatabaseModel;

// The documents of `type` related to `document`; false (logged) when the read fails.
bool relatedDocuments(const LocalSqlDatabase* database, const DocumentID& document, DocumentID::TypeDocument type,
                      long long language, QList<Document>& out)
{
    if (GenericDocumentManager(database).getDocsRelyToDoc(document, type, out, language))
        return true;
    LOG_STREAM(2) << "documents of type " << type << " related to " << document.typeDocument() << " "
                  << document.sqlId() << " not read";
    return false;
}

// Gives the default flag to the first combination of `product` when none of them has it.
bool keepOneDefaultCombination(const LocalSqlDatabase* database, long long product, long long language)
{
    // Reads the product's combinations afresh, so it has to run once the removals are done.
    QList<Document> remaining;
    if (!relatedDocuments(database, DocumentID(Model::DOCUMENT_PRODUCT, product), Model::DOCUMENT_PROD_DECLINAISON,
                          language, remaining))
        return false;
    // The flag is read through a DocumentDeclinaison filled from the generic document; one flagged
    // combination is enough to leave the product as it is.
    for (const Document& document : qAsConst(remaining)) {
        DocumentDeclinaison combination(database, language);
        combination.copyDoc(document);
        if (combination.isDefaultDeclinaison())
            return true;
    }
    // A product with no combination left needs no default, which counts as success.
    if (remaining.isEmpty())
        return true;
    DocumentDeclinaison first(database, language);
    first.copyDoc(remaining.first());
    first.setDefaultDeclinaison(true);
    return first.saveAndMarkAsUpdated();
}

} // namespace

PropertyUsage::PropertyUsage(const LocalSqlDatabase* database)
    : mDatabase(database)
{
}

bool PropertyUsage::add(const Document& removed)
{
    const long long language = removed.id_lang();
    switch (removed.typeDocument()) {
    // A group has no combinations of its own here: its attributes are read first, and each one is
    // counted in turn. A failed read stops the count, but what was already inserted stays in the
    // sets.
    case Model::DOCUMENT_PROD_ATTRIBUTE_GROUP: {
        QList<Document> attributes;
        if (!relatedDocuments(mDatabase, removed.id(), Model::DOCUMENT_PROD_ATTRIBUTE, language, attributes))
            return false;
        for (const Document& attribute : qAsConst(attributes)) {
            if (!addAttribute(attribute.id(), language))
                return false;
        }
        return true;
    }
    case Model::DOCUMENT_PROD_ATTRIBUTE:
        return addAttribute(removed.id(), language);
    case Model::DOCUMENT_CARACTERISTIC:
    case Model::DOCUMENT_CARACTERISTIC_VALUE:
        return addProductLines(removed.id(), language);
    // Other document types count nothing and are not an error.
    default:
        return true;
    }
}

bool PropertyUsage::addAttribute(const DocumentID& attribute, long long language)
{
    QList<Document> combinations;
    if (!relatedDocuments(mDatabase, attribute, Model::DOCUMENT_PROD_DECLINAISON, language, combinations))
        return false;
    // Sets absorb repeats: if one attribute is in combinations 11 and 12 of product 5 and another
    // in 12 and 13 of the same product, the totals are 3 combinations and 1 product.
    for (const Document& combination : qAsConst(combinations)) {
        mCombinations.insert(combination.sqlId());
        mProducts.insert(combination.getIdToForeignKey(Model::DOCUMENT_PRODUCT));
    }
    return true;
}

// Serves characteristics and their values alike. Only the products are kept, so a product with
// several matching lines counts once.
bool PropertyUsage::addProductLines(const DocumentID& property, long long language)
{
    QList<Document> lines;
    if (!relatedDocuments(mDatabase, property, Model::DOCUMENT_PRODUCT_CARACTERISTIC, language, lines))
        return false;
    for (const Document& line : qAsConst(lines))
        mProducts.insert(line.getIdToForeignKey(Model::DOCUMENT_PRODUCT));
    return true;
}

QString PropertyUsage::question() const
{
    // Combinations take precedence in the wording: with 3 combinations of 2 products the text
    // speaks of both numbers, while 2 products without combinations give the "will lose it" form.
    const QString products = tr("%n product(s)", "", productCount());
    if (combinationCount() > 0)
        return tr("%1 of %2 will be removed with it, stock included.\nRemove it anyway?")
            .arg(tr("%n combination(s)", "", combinationCount()), products);
    if (productCount() > 0)
        return tr("%1 will lose it.\nRemove it anyway?").arg(products);
    return QString();
}

bool PropertyUsage::removeDependants(const Document& removed)
{
    const LocalSqlDatabase* database = removed.activeSqlDatabase();
    const long long language = removed.id_lang();
    QList<Document> dependants;
    // A type outside these branches, such as an attribute group, leaves the list empty, and the
    // method succeeds without removing anything.
    if (removed.typeDocument() == Model::DOCUMENT_PROD_ATTRIBUTE) {
        if (!relatedDocuments(database, removed.id(), Model::DOCUMENT_PROD_DECLINAISON, language, dependants))
            return false;
    } else if (removed.typeDocument() == Model::DOCUMENT_CARACTERISTIC
               || removed.typeDocument() == Model::DOCUMENT_CARACTERISTIC_VALUE) {
        if (!relatedDocuments(database, removed.id(), Model::DOCUMENT_PRODUCT_CARACTERISTIC, language, dependants))
            return false;
    }
    // Products whose default combination goes.
    QSet<long long> withoutDefault;
    for (Document& dependant : dependants) {
        // The default flag is read before the combination is trashed, and the product is noted for
        // the second pass.
        if (dependant.typeDocument() == Model::DOCUMENT_PROD_DECLINAISON) {
            DocumentDeclinaison combination(database, language);
            combination.copyDoc(dependant);
            if (combination.isDefaultDeclinaison())
                withoutDefault.insert(dependant.getIdToForeignKey(Model::DOCUMENT_PRODUCT));
        }
        // The first failure ends the method with earlier dependants already trashed, so the caller
        // has to roll its transaction back.
        if (!dependant.removeAndMarkAsTrashed()) {
            LOG_STREAM(2) << "dependant " << dependant.typeDocument() << " " << dependant.sqlId() << " of "
                          << removed.typeDocument() << " " << removed.sqlId() << " not removed";
            return false;
        }
    }
    // Done after the whole removal loop: inside it, the flag could go to a combination that is
    // itself about to be removed. The set makes each product come up once.
    for (long long product : qAsConst(withoutDefault)) {
        if (!keepOneDefaultCombination(database, product, language))
            return false;
    }
    return true;
}

bool PropertyUsage::confirmRemoval(DocumentMoveableIconView* view, const QList<MoveableIconItem*>& items)
{
    // One instance collects the whole selection, so a product shared by several items is counted
    // once.
    PropertyUsage usage(view->database());
    for (MoveableIconItem* item : items) {
        // A failed read counts nothing (logged); the removal reads again and stops on failure.
        auto* documentItem = qobject_cast<DocumentMoveableIconItem*>(item);
        // Items of another class and documents with a negative id are left out of the count.
        if (documentItem && documentItem->document()->sqlId() >= 0)
            usage.add(*documentItem->document());
    }
    const QString text = usage.question();
    // The qualified call runs MoveableIconView's own version, whatever a derived view may
    // override.
    if (text.isEmpty())
        return view->MoveableIconView::confirmDeleteElement(items.size());
    return MessageBoxDravo::question(view, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}
