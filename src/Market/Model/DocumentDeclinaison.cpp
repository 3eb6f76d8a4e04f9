/*
 * Gives a product combination its reference and default flag, and builds a key that identifies a
 * combination by its attributes.
 */
#include "DocumentDeclinaison.h"

#include "FormDeclinaison.h"
#include "MarketDatabaseModel.h"
#include "TableProduct.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>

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
    // Computed for every row of a combinations table: written without a string per id.
    QVarLengthArray<long long, 8> sorted(ids.begin(), ids.end());
    // Sorting a copy makes the order of the ids irrelevant: 25, 4 and 4, 25 both give "4_25".
    // Duplicates are kept, so 4, 4 gives "4_4".
    std::sort(sorted.begin(), sorted.end());
    QString key;
    // Only an estimate of 8 characters per id; longer ids make the string grow.
    key.reserve(sorted.size() * 8);
    // A 64-bit id takes at most 20 characters, sign included, so the conversion below can't run
    // out of room.
    char digits[24];
    for (int i = 0; i < sorted.size(); ++i) {
        if (i > 0)
            key += QLatin1Char('_');
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), sorted.at(i));
        // to_chars writes no terminating zero, so the length comes from the end pointer.
        key += QLatin1String(digits, int(written.ptr - digits));
    }
    return key;
}
