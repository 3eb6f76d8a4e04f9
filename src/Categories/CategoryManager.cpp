/*
 * Finds the root category of a local database and reads its categories in one language. The root
 * comes from a direct SQL query on the parent column, while the list goes through the generic
 * document reading and is copied into typed category documents. The comparison function lets
 * callers sort siblings, since the list keeps the order in which the documents were read.
 */
#include "CategoryManager.h"

#include "DocumentInfos.h"

#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "SqliteQueryMultiThread.h"
#include "TableCategory.h"

#include <QSqlError>
#include <QSqlQuery>

CategoryManager::CategoryManager(const LocalSqlDatabase* database)
    : GenericDocumentManager(database)
{
}

bool CategoryManager::retrieveRootCategoryItemId(long long& id) const
{
    // Set before the first check, so that each early return leaves -1 in `id`.
    id = -1;
    const NetSqlDatabase* model = database() ? database()->base_modele() : nullptr;
    const auto* table = model ? dynamic_cast<const TableCategory*>(model->getNsTable(TableCategory::TABLE_NAME)) : nullptr;
    if (!table || !table->fieldParentCategory()) {
        LOG_STREAM(2) << "no category table";
        return false;
    }
    QSqlQuery query;
    if (!SqliteQueryMultiThread::initQuery(query, database()))
        return false;
    // Column 0 of "SELECT *" is the row id.
    const QString sql = QStringLiteral("SELECT * FROM ") + table->sqlName() + QStringLiteral(" ") + QStringLiteral(" WHERE ")
        + table->fieldParentCategory()->sqlNameWithTable() + QStringLiteral(" IS NULL ");
    if (!query.exec(sql)) {
        LOG_STREAM(2) << "getDocuments error " << query.lastError().text();
        return false;
    }
    // No row is not an error: `id` stays -1 and the result is still true, so callers must test
    // both.
    if (query.next())
        id = query.value(0).toLongLong();
    return true;
}

bool CategoryManager::getAllCategories(QList<DocumentCategory>& categories, long long idLang) const
{
    categories.clear();
    QList<Document> documents;
    if (!getDocuments(DocumentInfos::DOCUMENT_CATEGORY, documents, idLang, false))
        return false;
    for (const Document& document : qAsConst(documents)) {
        DocumentCategory category(database(), idLang);
        category.copyDoc(document);
        categories.append(category);
    }
    return true;
}

bool CategoryManager::compareDocByPosition(const DocumentCategory& a, const DocumentCategory& b)
{
    return a.position() < b.position();
}
