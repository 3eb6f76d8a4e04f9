#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Serializable.h"

#include <QList>
#include <QVariant>

// The zones whose countries a customer may choose in the storefront's delivery form.
class CountryDeliverySelection : public Serializable
{
public:
    void sync() override;
    // "list_countries": the country codes of every selected zone, each once.
    QVariant toVariant() const;

    QList<DeliveryZoneIdentifier> zones() const { return mZones; }
    void setZones(const QList<DeliveryZoneIdentifier>& zones) { mZones = zones; }

private:
    QList<DeliveryZoneIdentifier> mZones;
};
