/*
 * Holds the shop's global settings as a single document that loads itself when built and completes
 * what is missing. load() reads the row, fills the currency and the fiscal zone when they are
 * absent, and saves if it filled either, so merely building the object can write to the database.
 * The accessors read and write the document's values, the default tax rule being a foreign key.
 */
#include "DocumentGlobalShopParameters.h"

#include "DocumentInfos.h"
#include "MarketDatabaseModel.h"
#include "TableGlobalShopParameters.h"

#include <QCoreApplication>
#include <QLocale>

const QString DocumentGlobalShopParameters::FIXED_UNID = QStringLiteral("00000000-0000-4000-8000-000000000003");

DocumentGlobalShopParameters::DocumentGlobalShopParameters(const LocalSqlDatabase* database, long long languageId)
    : DocumentSingle(MarketDatabaseModel::DOCUMENT_GLOBAL_SHOP_PARAMETERS, database, languageId)
{
    // The result is dropped here, so a caller who needs to know whether loading worked must call
    // load() again. With a null database no default is filled.
    load(database);
}

DocumentGlobalShopParameters::~DocumentGlobalShopParameters() = default;

bool DocumentGlobalShopParameters::load(const LocalSqlDatabase* database)
{
    if (!database)
        return false;
    const bool loaded = DocumentSingle::load(database);
    // Reset so that the flag speaks of this load only; the early return above leaves it as it was.
    mDefaultValuesModified = false;
    if (currency().isEmpty()) {
        setCurrency(QStringLiteral("EUR"));
        mDefaultValuesModified = true;
    }
    if (!shopFiscalZone().isValid()) {
        // "fr_FR" → "FR"; a locale without a country leaves the zone empty.
        const QString name = QLocale().name();
        const int separator = name.indexOf(QLatin1Char('_'));
        // For "fr_FR" the separator is at 2 and the size is 5, so the code starts at 3 and gives
        // "FR". "C" has no separator (-1), and a name ending in "_" has nothing after it: both are
        // skipped.
        if (separator >= 0 && separator + 1 < name.size()) {
            setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, name.mid(separator + 1)));
            mDefaultValuesModified = true;
        }
    }
    // One save covers both defaults. With the currency present and no country in the locale,
    // nothing was filled and the load's own result is returned.
    if (mDefaultValuesModified)
        return saveAndMarkAsUpdated();
    return loaded;
}

QString DocumentGlobalShopParameters::currency() const
{
    return valueString(TableGlobalShopParameters::F_CURRENCY);
}

void DocumentGlobalShopParameters::setCurrency(const QString& currency)
{
    setValue(TableGlobalShopParameters::F_CURRENCY, currency);
}

DeliveryZoneIdentifier DocumentGlobalShopParameters::shopFiscalZone() const
{
    return DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY,
                                  valueString(TableGlobalShopParameters::F_SHOP_ZONE_CODE));
}

void DocumentGlobalShopParameters::setShopZoneFiscal(const DeliveryZoneIdentifier& zone)
{
    setValue(TableGlobalShopParameters::F_SHOP_ZONE_CODE, zone.firstZoneCode());
}

QString DocumentGlobalShopParameters::messageFiscalCountryUnknown()
{
    // Translations are looked up by this context and this exact text, so changing either loses the
    // existing ones.
    return QCoreApplication::translate("DocumentGlobalShopParameters",
                                       "The shop's country is not chosen: prices with tax can't be computed until it is "
                                       "(General, Shop zone).");
}

QString DocumentGlobalShopParameters::shopCustomUrl() const
{
    return valueString(TableGlobalShopParameters::F_SHOP_INTERNET_ADDRESS);
}

void DocumentGlobalShopParameters::setShopCustomUrl(const QString& url)
{
    setValue(TableGlobalShopParameters::F_SHOP_INTERNET_ADDRESS, url);
}

QString DocumentGlobalShopParameters::contactEmail() const
{
    return valueString(TableGlobalShopParameters::F_CONTACT_EMAIL);
}

void DocumentGlobalShopParameters::setContactEmail(const QString& email)
{
    setValue(TableGlobalShopParameters::F_CONTACT_EMAIL, email);
}

long long DocumentGlobalShopParameters::idDefaultTaxRule() const
{
    // The tax rule is linked under the generated code type; the setter must name the same type or
    // the link would not be read back.
    return getIdToForeignKey(DocumentInfos::DOCUMENT_GENERATED_CODE);
}

void DocumentGlobalShopParameters::setIdDefaultTaxRule(const long long& id)
{
    setIdToForeignKey(DocumentInfos::DOCUMENT_GENERATED_CODE, id);
}
