#pragma once
#include "Serializable.h"

// Base of the settings of a shop module, stored as text in the module's row.
class ModuleSettings : public Serializable
{
public:
    ModuleSettings();
    ~ModuleSettings() override;

    // Whether the settings can be used as they are.
    virtual bool settingsAreCorrectlyFilled() const;
};
