#pragma once
#include "ModuleDelivery.h"

#include <QCoreApplication>

// The shop's delivery module: each of its records is a carrier with its own price grids.
class ClassicDelivery : public ModuleDelivery
{
    Q_DECLARE_TR_FUNCTIONS(ModuleDelivery)
public:
    static const QString ID_MODULE; // "classic_delivery"

    QString idModule() const override { return ID_MODULE; }
    // One row per delivery way.
    bool isUnique() const override { return false; }
    QString label(TypeLabel kind) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
};
