#include "ModuleShop.h"

#include "Document.h"
#include "DocumentInfos.h"
#include "GenericDocumentManager.h"
#include "SystemTables.h"

ModuleShop::~ModuleShop() = default;

QString ModuleShop::label(TypeLabel kind) const
{
    Q_UNUSED(kind);
    return QStringLiteral("#ModuleShop::label#");
}

QString ModuleShop::name() const
{
    return label(LABEL_NAME);
}

QString ModuleShop::relativeFolderModules()
{
    return QStringLiteral("Modules/");
}

bool ModuleShop::moduleDocuments(const LocalSqlDatabase* db, TypeShopModule type, QList<Document>& records,
                                 long long idLang)
{
    QList<Document> rows;
    if (!db || !GenericDocumentManager(db).getDocuments(DocumentInfos::DOCUMENT_GENERATED_CODE, rows, idLang))
        return false;
    for (const Document& row : qAsConst(rows)) {
        if (row.intValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, -1) == TYPE_PROCESSOR_MODULE
            && row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == type)
            records.append(row);
    }
    return true;
}
