/*
 * Gives the shop's global settings three treatments: sync() ties the ten members to their stored
 * keys, copy() takes them over from another object, and phpConstants() lists them as name and
 * value pairs for the PHP class. The three methods name the members independently, so a member
 * added to the class has to be added to each of them. Left out of sync() it is not stored, left
 * out of copy() the target keeps its old value, and left out of phpConstants() the shop's server
 * does not get it.
 */
#include "ModuleGlobalSerializableSettings.h"

namespace {
// The three name methods return this text, while the registration below spells it out again, so
// the two have to change together. Being a static literal, it stays valid for callers that keep
// the raw pointer.
const char* const CLASS_NAME = "ModuleGlobalSerializableSettings";
}

PERSIST_REGISTER_CLASS(ModuleGlobalSerializableSettings, "ModuleGlobalSerializableSettings");

ModuleGlobalSerializableSettings::ModuleGlobalSerializableSettings() = default;

Serializable* ModuleGlobalSerializableSettings::newInstance()
{
    return new ModuleGlobalSerializableSettings();
}

QString ModuleGlobalSerializableSettings::className() const
{
    return QLatin1String(CLASS_NAME);
}

QString ModuleGlobalSerializableSettings::classNameForInstMap() const
{
    return QLatin1String(CLASS_NAME);
}

const char* ModuleGlobalSerializableSettings::classNameLowLevel() const
{
    return CLASS_NAME;
}

void ModuleGlobalSerializableSettings::sync()
{
    // These keys are the names under which the values are found in stored data. After a renaming,
    // the value saved under the old key is not found and the member stays at its default.
    SContext::syncMember(context(), QStringLiteral("cache"), mCache);
    SContext::syncMember(context(), QStringLiteral("shop_design"), mShopDesign);
    SContext::syncMember(context(), QStringLiteral("design_prices"), mDesignPrices);
    SContext::syncMember(context(), QStringLiteral("email_settings"), mEmailSettings);
    SContext::syncMember(context(), QStringLiteral("delivery_country_selection"), mDeliveryCountrySelection);
    SContext::syncMember(context(), QStringLiteral("legal_info"), mLegalInfo);
    SContext::syncMember(context(), QStringLiteral("payment"), mPayment);
    SContext::syncMember<QString>(context(), QStringLiteral("vendor_mail_signature"), mVendorMailSignature);
    SContext::syncMember<QString>(context(), QStringLiteral("shop_postal_address"), mShopPostalAddress);
    SContext::syncMember(context(), QStringLiteral("delivery_settings"), mDeliverySettings);
}

void ModuleGlobalSerializableSettings::copy(const Serializable* other)
{
    const auto* settings = dynamic_cast<const ModuleGlobalSerializableSettings*>(other);
    // The cast gives null for a null pointer as well as for an object of another class. In those
    // cases, and when copying onto itself, the base handles the call and none of the ten members
    // is assigned here.
    if (!settings || settings == this) {
        Serializable::copy(other);
        return;
    }
    Serializable::operator=(*settings);
    mDeliveryCountrySelection = settings->mDeliveryCountrySelection;
    mDeliverySettings = settings->mDeliverySettings;
    mCache = settings->mCache;
    mShopDesign = settings->mShopDesign;
    mDesignPrices = settings->mDesignPrices;
    mPayment = settings->mPayment;
    mLegalInfo = settings->mLegalInfo;
    mVendorMailSignature = settings->mVendorMailSignature;
    mShopPostalAddress = settings->mShopPostalAddress;
    mEmailSettings = settings->mEmailSettings;
    // Comes after the base assignment, so that nothing assigned there can undo it.
    clearSmartListParent();
}

QList<QPair<QString, QVariant>> ModuleGlobalSerializableSettings::phpConstants() const
{
    // Eight records are converted by their own toVariant(), while the two texts go in as they are.
    // The order is not that of sync(): the cache comes first there and second here.
    return {{QStringLiteral("SHOP_DESIGN"), mShopDesign.toVariant()},
            {QStringLiteral("CACHE_CONTROL"), mCache.toVariant()},
            {QStringLiteral("EMAIL_SETTINGS"), mEmailSettings.toVariant()},
            {QStringLiteral("DESIGN_PRICES"), mDesignPrices.toVariant()},
            {QStringLiteral("DELIVERY_SELECTABLE_COUNTRIES"), mDeliveryCountrySelection.toVariant()},
            {QStringLiteral("DELIVERY_SETTINGS"), mDeliverySettings.toVariant()},
            {QStringLiteral("LEGAL_INFOS"), mLegalInfo.toVariant()},
            {QStringLiteral("PAYMENTS"), mPayment.toVariant()},
            {QStringLiteral("VENDOR_MAIL_SIGNATURE"), mVendorMailSignature},
            {QStringLiteral("SHOP_POSTAL_ADDRESS"), mShopPostalAddress}};
}
