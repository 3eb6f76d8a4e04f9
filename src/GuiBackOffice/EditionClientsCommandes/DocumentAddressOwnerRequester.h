#pragma once
// The SQL of a list whose documents own postal addresses (orders, customer accounts): the
// framework's list and search queries, with a keyword search that also finds a document
// through the text of its addresses. Builds text only, never runs it.
//
// A keyword hit counts for a listed document when the indexed document is that document
// itself, one of its addresses, or (when given) the document it belongs to (an order's
// customer account, whose name the orders list shows); the join lists each document once
// however many of its texts match:
//   INNER JOIN (SELECT match.id_doc AS hit FROM match WHERE <clause> AND match.type_doc = <listed>
//               UNION SELECT address.fk_owner FROM match INNER JOIN address ON address.id = match.id_doc
//               WHERE <clause> AND match.type_doc = <address type>
//               [UNION SELECT owned.id FROM match INNER JOIN main AS owned ON owned.fk_owner = match.id_doc
//                WHERE <clause> AND match.type_doc = <owner type>]) AS keyword_hits
//     ON (keyword_hits.hit = main.id)

#include "DocumentFilteringRequester.h"

class DocumentAddressOwnerRequester : public DocumentFilteringRequester
{
    Q_OBJECT
public:
    // `addressType`: the document type of the owned addresses; `ownerType`: the type of the
    // document a listed one points at by a key, whose texts find it too (-1: none).
    DocumentAddressOwnerRequester(DocumentID::TypeDocument addressType, SynchroConstant::SqlFormat format,
                                  QObject* parent = nullptr, DocumentID::TypeDocument ownerType = -1);
    ~DocumentAddressOwnerRequester() override;

    // The join above for mode 3; empty for any other mode or without the address table.
    QString buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode) override;
    // The same hits for one listed document, its id `idColumn`: its own index row, its
    // addresses', its owner's.
    QPair<QString, QVariantList> matchTest(const DocumentDef* definition, const QString& idColumn) const override;
    // The listed type, the address type and the owner type.
    QList<DocumentID::TypeDocument> keywordSearchTypes(const DocumentDef* definition) const override;

    DocumentID::TypeDocument addressType() const { return mAddressType; }

private:
    DocumentID::TypeDocument mAddressType;
    DocumentID::TypeDocument mOwnerType;
};
