#include "DocumentDeclinaison.h"

#include "FormDeclinaison.h"
#include "MarketDatabaseModel.h"
#include "TableProduct.h"

#include <QStringList>

#include <algorithm>

DocumentDeclinaison::DocumentDeclinaison(const LocalSqlDatabase* database, long long languageId)
    : Document(database, MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, languageId)
{
}

DocumentDeclinaison::~DocumentDeclinaison() = default;

void DocumentDeclinaison::setDeclinaisonReference(const QString& reference)
{
    setValue(TableProduct::F_REFERENCE, reference);
}

QString DocumentDeclinaison::declinaisonReference() const
{
    return valueString(TableProduct::F_REFERENCE);
}

bool DocumentDeclinaison::isDefaultDeclinaison() const
{
    return boolValue(FormDeclinaison::F_IS_DEFAULT, false);
}

void DocumentDeclinaison::setDefaultDeclinaison(bool isDefault)
{
    setValue(FormDeclinaison::F_IS_DEFAULT, isDefault);
}

QString DocumentDeclinaison::signatureKey(const QList<long long>& ids)
{
    QList<long long> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (long long id : qAsConst(sorted))
        parts.append(QString::number(id));
    return parts.join(QLatin1Char('_'));
}
