/*
 * Has a product requester prepare its queries in the server dialect, then writes each name and SQL
 * text as a constant of a PHP class. Only the database pointer is kept, so the database must
 * outlive this object.
 */
#include "ProductPrecompiledPhp.h"

#include "DocumentProductRequester.h"
#include "DocumentRequester.h"
#include "SqlSynchroContext.h"

ProductPrecompiledPhp::ProductPrecompiledPhp(const LocalSqlDatabase* database) : mDatabase(database) {}

ProductPrecompiledPhp::~ProductPrecompiledPhp() = default;

QString ProductPrecompiledPhp::classPhpName() const
{
    return QStringLiteral("ProductPrecompiledPhp");
}

QByteArray ProductPrecompiledPhp::toFileData() const
{
    SqlSynchroContext context;
    // A pattern stands here instead of a real database id, for the server to fill.
    context.setIdNexaDB(DocumentRequester::PATTERN_NEXADBID);
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_SERVER, nullptr);
    requester.initRequest(mDatabase, &context, nullptr, QList<long long>());
    const QList<QPair<QString, QString>> requests = requester.precompiledRequests(&context);
    // An empty list is reported through checkWritten and gives empty bytes, not a class without
    // constants.
    if (requests.isEmpty()) {
        checkWritten(false, QStringLiteral("precompiled product requests (no product definition)"));
        return QByteArray();
    }
    Constants constants;
    for (const auto& request : requests)
        constants.append({request.first, QVariant(request.second)});
    return classBodyFileData(classPhpName(), constants, 2);
}
