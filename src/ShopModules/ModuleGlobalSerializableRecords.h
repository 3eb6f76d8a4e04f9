#pragma once
// The small member records of the shop's global settings (ModuleGlobalSerializableSettings),
// each with the map that the generated PHP file carries.

#include "Serializable.h"

#include <QVariant>

// The shop's privacy-information page.
class LegalInfo : public Serializable
{
public:
    // A page of generic privacy information, offered when the merchant gives none.
    static const QString DEFAULT_URL_RGPD_INFOS;

    void sync() override;
    // "url_rgpd": the merchant's address; "default_url_rgpd": DEFAULT_URL_RGPD_INFOS.
    QVariant toVariant() const;

    QString rgpdInfoUrl() const { return mRgpdInfoUrl; }
    void setRgpdInfoUrl(const QString& url) { mRgpdInfoUrl = url; }

private:
    QString mRgpdInfoUrl;
};

// Payments switched off: the shop runs as a showcase without checkout.
class PaymentSettings : public Serializable
{
public:
    void sync() override;
    // "payment_disabled".
    QVariant toVariant() const;

    bool paymentDisabled() const { return mDisablePayment; }
    void setPaymentDisabled(bool disabled) { mDisablePayment = disabled; }

private:
    bool mDisablePayment = false;
};

// How the storefront shows prices.
class ShopDesignPrices : public Serializable
{
public:
    enum TypeDisplayPrices {
        DISPLAY_TTC = 0,        // including tax, no suffix
        DISPLAY_TTC_SUFFIX = 1, // including tax, with a tax suffix
        DISPLAY_HT_SUFFIX = 2   // excluding tax, with a tax suffix
    };

    void sync() override;
    // "b_prefer_ht": type 2; "b_prefer_suffix": type 1 or 2.
    QVariant toVariant() const;

    int typeDisplayPrices() const { return mTypeDisplayPrices; }
    void setTypeDisplayPrices(int type) { mTypeDisplayPrices = type; }

private:
    int mTypeDisplayPrices = DISPLAY_TTC;
};

// The storefront's delivery-address form.
class DeliveryFormSettings : public Serializable
{
public:
    void sync() override;
    // "enable_phone_mandatory".
    QVariant toVariant() const;

    bool phoneMandatory() const { return mPhoneMandatory; }
    void setPhoneMandatory(bool mandatory) { mPhoneMandatory = mandatory; }

private:
    bool mPhoneMandatory = false;
};
