/*
 * Defines the small records inside the global settings. In each, sync() ties a member to its
 * storage key, while toVariant() builds the map of values to hand out, whose keys and shape may
 * differ from the stored ones.
 */
#include "ModuleGlobalSerializableRecords.h"

#include <QVariantMap>

const QString LegalInfo::DEFAULT_URL_RGPD_INFOS = QStringLiteral("https://gdpr.eu/what-is-gdpr/");

void LegalInfo::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("rgpd_info_url"), mRgpdInfoUrl);
}

QVariant LegalInfo::toVariant() const
{
    // The default address goes out beside the chosen one, which may be empty.
    return QVariantMap{{QStringLiteral("url_rgpd"), mRgpdInfoUrl},
                       {QStringLiteral("default_url_rgpd"), DEFAULT_URL_RGPD_INFOS}};
}

void PaymentSettings::sync()
{
    SContext::syncMember<bool>(context(), QStringLiteral("disable_payment"), mDisablePayment);
}

QVariant PaymentSettings::toVariant() const
{
    // This key differs from the storage key "disable_payment"; the two aren't interchangeable.
    return QVariantMap{{QStringLiteral("payment_disabled"), mDisablePayment}};
}

void ShopDesignPrices::sync()
{
    SContext::syncMember<int>(context(), QStringLiteral("type_display_prices"), mTypeDisplayPrices);
}

QVariant ShopDesignPrices::toVariant() const
{
    // One stored choice becomes two flags: DISPLAY_HT_SUFFIX sets both, DISPLAY_TTC_SUFFIX only
    // the suffix flag, and other values neither.
    return QVariantMap{{QStringLiteral("b_prefer_ht"), mTypeDisplayPrices == DISPLAY_HT_SUFFIX},
                       {QStringLiteral("b_prefer_suffix"),
                        mTypeDisplayPrices == DISPLAY_TTC_SUFFIX || mTypeDisplayPrices == DISPLAY_HT_SUFFIX}};
}

void DeliveryFormSettings::sync()
{
    SContext::syncMember<bool>(context(), QStringLiteral("enable_phone_mandatory"), mPhoneMandatory);
}

QVariant DeliveryFormSettings::toVariant() const
{
    return QVariantMap{{QStringLiteral("enable_phone_mandatory"), mPhoneMandatory}};
}
