/*
 * Keeps one document definition per type number in an ordered map, which operator<< fills and the
 * two lookups read. The system registration writes into the registry of the model it is given, so
 * the model's tables must be there before it runs; a missing table just leaves its type
 * unregistered.
 */
#include "DocumentInfos.h"

#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SystemTables.h"

DocumentInfos& DocumentInfos::operator<<(const DocumentDef& def)
{
    if (!def.isValid()) {
        LOG_STREAM(4) << "document definition without type or main table ignored: " << def.typeObject();
        return *this;
    }
    mDefs.insert(def.typeObject(), def);
    return *this;
}

void DocumentInfos::initSystemDocumentDefs(NetSqlDatabase* model)
{
    if (!model)
        return;
    DocumentInfos& infos = model->documentInfos();
    if (const NetSqlTable* lang = model->getNsTable(TableLang::TABLE_NAME))
        infos << (DocumentDef(DOCUMENT_LANG, lang) << DocumentField(TableLang::F_LANG_CODE, lang));
    if (const NetSqlTable* genCode = model->getNsTable(TableGeneratedCode::TABLE_NAME))
        infos << (DocumentDef(DOCUMENT_GENERATED_CODE, genCode) << DocumentField(TableGeneratedCode::F_KEYFILE, genCode));
    if (const NetSqlTable* category = model->getNsTable(QStringLiteral("category"))) {
        DocumentDef def(DOCUMENT_CATEGORY, category);
        // Added before the definition goes into the map, because the map stores a copy.
        if (def.localizedTable())
            def << DocumentField(QStringLiteral("loc_name"), def.localizedTable());
        infos << def;
    }
}

const DocumentDef* DocumentInfos::documentDef(DocumentID::TypeDocument type) const
{
    auto it = mDefs.constFind(type);
    // The pointer leads into the map, so callers must not keep it across clear().
    return it == mDefs.constEnd() ? nullptr : &it.value();
}

DocumentID::TypeDocument DocumentInfos::typeOfMainTable(const NetSqlTable* table) const
{
    for (auto it = mDefs.constBegin(); it != mDefs.constEnd(); ++it) {
        // Tables are compared by address: an equal table of another model does not match.
        if (it.value().mainTable() == table)
            return it.key();
    }
    return -1;
}
