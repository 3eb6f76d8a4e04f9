#pragma once
#include "DeliveryZoneIdentifier.h"
#include "DocumentSingle.h"

// The shop's global parameters (currency, fiscal zone, contact, own address, default tax
// rule): the single row of "global_shop_params". Loading fills a missing currency ("EUR")
// and a missing fiscal zone (the country of the system locale) and saves them at once; a locale
// without a country (the C locale) leaves the fiscal zone unknown, which the pages that show
// prices with tax and the check-up before a synchronisation say.
class DocumentGlobalShopParameters : public DocumentSingle
{
public:
    // Loads at once; callers pass -1 as language.
    DocumentGlobalShopParameters(const LocalSqlDatabase* database, long long languageId);
    ~DocumentGlobalShopParameters() override;

    // False without database; otherwise the load's result, or the save's when a default was
    // filled.
    bool load(const LocalSqlDatabase* database) override;
    using DocumentSingle::load;

    QString currency() const;
    void setCurrency(const QString& currency);
    // Always a country zone holding the stored code (none when empty).
    DeliveryZoneIdentifier shopFiscalZone() const;
    // Whether the fiscal country is known: until it is, no price with tax can be computed.
    bool hasFiscalCountry() const { return shopFiscalZone().isValid(); }
    // What the merchant is told while the fiscal country is unknown.
    static QString messageFiscalCountryUnknown();
    // Stores the zone's first code, lower-cased; its type is not stored.
    void setShopZoneFiscal(const DeliveryZoneIdentifier& zone);
    QString shopCustomUrl() const;
    void setShopCustomUrl(const QString& url);
    QString contactEmail() const;
    void setContactEmail(const QString& email);
    // -1 when none.
    long long idDefaultTaxRule() const;
    void setIdDefaultTaxRule(const long long& id);

    // The settings row's unid in every shop.
    static const QString FIXED_UNID; // "00000000-0000-4000-8000-000000000003"
    QString fixedUnid() const override { return FIXED_UNID; }

    // Whether the last load filled a default.
    bool defaultValuesModified() const { return mDefaultValuesModified; }

private:
    bool mDefaultValuesModified = false;
};
