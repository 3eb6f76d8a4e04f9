#pragma once
// The storefront design record of the global settings. Least form until the design page
// (subsystem 12) gives it its colours, preset and display options: it stores nothing yet and
// hands the server an empty map.

#include "Serializable.h"

#include <QVariant>

class ShopDesignCustomization : public Serializable
{
public:
    void sync() override {}
    // The design values the server-side shop reads.
    QVariant toVariant() const { return QVariantMap(); }
};
