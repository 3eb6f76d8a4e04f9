#pragma once
// The SQL of a list whose documents own postal addresses (orders, customer accounts): the
// framework's list and search queries, with a keyword search that also finds a document
// through the text of its addresses. Builds text only, never runs it.
//
// A keyword hit counts for a listed document when the indexed document is that document
// itself or one of its addresses; the join lists each document once however many of its
// texts match:
//   INNER JOIN (SELECT match.id_doc AS hit FROM match WHERE <clause> AND match.type_doc = <listed>
//               UNION SELECT address.fk_owner FROM match INNER JOIN address ON address.id = match.id_doc
//               WHERE <clause> AND match.type_doc = <address type>) AS keyword_hits
//     ON (keyword_hits.hit = main.id)

#include "DocumentFilteringRequester.h"

class DocumentAddressOwnerRequester : public DocumentFilteringRequester
{
    Q_OBJECT
public:
    // `addressType`: the document type of the owned addresses.
    DocumentAddressOwnerRequester(DocumentID::TypeDocument addressType, SynchroConstant::SqlFormat format,
                                  QObject* parent = nullptr);
    ~DocumentAddressOwnerRequester() override;

    // The join above for mode 3; empty for any other mode or without the address table.
    QString buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode) override;
    // The listed type and the address type.
    QList<DocumentID::TypeDocument> keywordSearchTypes(const DocumentDef* definition) const override;

    DocumentID::TypeDocument addressType() const { return mAddressType; }

private:
    DocumentID::TypeDocument mAddressType;
};
