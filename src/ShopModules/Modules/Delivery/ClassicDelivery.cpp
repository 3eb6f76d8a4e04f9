#include "ClassicDelivery.h"

#include "ModuleSettings.h"

const QString ClassicDelivery::ID_MODULE = QStringLiteral("classic_delivery");

QString ClassicDelivery::label(TypeLabel kind) const
{
    if (kind == LABEL_DESCRIPTION)
        return tr("Description classic delivery");
    return tr("Classic delivery");
}

ModuleSettings* ClassicDelivery::newInstanceOfModuleSettings() const
{
    // The carrier's grids are not read by anything yet: its settings are kept as stored.
    return new ModuleSettings();
}
