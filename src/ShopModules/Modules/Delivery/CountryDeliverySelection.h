#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Serializable.h"

#include <QList>
#include <QVariant>

// One row of the selectable delivery countries: a zone.
class CountrySetItem : public Serializable
{
public:
    CountrySetItem();
    explicit CountrySetItem(const DeliveryZoneIdentifier& zone);

    void sync() override;

    DeliveryZoneIdentifier zone;
};

// The zones whose countries a customer may choose in the storefront's delivery form.
class CountryDeliverySelection : public Serializable
{
public:
    CountryDeliverySelection();

    void sync() override;
    // {"list_countries": the lower-cased country codes of every zone in turn, each once}.
    QVariant toVariant() const;

    QList<CountrySetItem>& set() { return mSet; }
    const QList<CountrySetItem>& set() const { return mSet; }

    // The zones of the rows, in order.
    QList<DeliveryZoneIdentifier> zones() const;
    void setZones(const QList<DeliveryZoneIdentifier>& zones);

private:
    QList<CountrySetItem> mSet;
};
