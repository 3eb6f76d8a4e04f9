#pragma once
#include "CountryDeliverySelection.h"
#include "ModuleGlobalSerializableRecords.h"
#include "ModuleSettings.h"
#include "SendEmailSettings.h"
#include "ShopCacheControl.h"
#include "ShopDesignCustomization.h"

#include <QList>
#include <QPair>

// The shop's global settings record: one per project, edited by the pages of several
// subsystems through DocumentModuleGlobalSerializableWrapper. A key missing from stored data
// leaves its member at its default.
class ModuleGlobalSerializableSettings : public ModuleSettings
{
public:
    ModuleGlobalSerializableSettings();

    void sync() override;
    QString className() const override;
    QString classNameForInstMap() const override;
    const char* classNameLowLevel() const override;
    bool isPolyUse() const override { return true; }
    // Every member from `other`, deeply.
    void copy(const Serializable* other) override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    ShopCacheControl& cacheControl() { return mCache; }
    const ShopCacheControl& cacheControl() const { return mCache; }
    CountryDeliverySelection& deliveryCountrySelection() { return mDeliveryCountrySelection; }
    DeliveryFormSettings& deliverySettings() { return mDeliverySettings; }
    ShopDesignCustomization& shopDesign() { return mShopDesign; }
    ShopDesignPrices& designPrices() { return mDesignPrices; }
    PaymentSettings& payment() { return mPayment; }
    const PaymentSettings& payment() const { return mPayment; }
    LegalInfo& legalInfo() { return mLegalInfo; }
    const LegalInfo& legalInfo() const { return mLegalInfo; }
    QString vendorMailSignature() const { return mVendorMailSignature; }
    void setVendorMailSignature(const QString& signature) { mVendorMailSignature = signature; }
    QString shopPostalAddress() const { return mShopPostalAddress; }
    void setShopPostalAddress(const QString& address) { mShopPostalAddress = address; }
    // How the shop's server sends its e-mails ("email_settings").
    SendEmailSettings& emailSettings() { return mEmailSettings; }
    const SendEmailSettings& emailSettings() const { return mEmailSettings; }

    // The ten constants of the module's PHP class, in the order the class declares them.
    QList<QPair<QString, QVariant>> phpConstants() const;

private:
    CountryDeliverySelection mDeliveryCountrySelection;
    DeliveryFormSettings mDeliverySettings;
    ShopCacheControl mCache;
    ShopDesignCustomization mShopDesign;
    ShopDesignPrices mDesignPrices;
    PaymentSettings mPayment;
    LegalInfo mLegalInfo;
    QString mVendorMailSignature;
    QString mShopPostalAddress;
    SendEmailSettings mEmailSettings;
};
