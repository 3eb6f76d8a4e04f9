#pragma once
#include "Serializable.h"

// Base of the settings of a shop module, stored as text in the module's row
// (TableGeneratedCode::FIELD_SOURCE_CODE). A module's settings declare their keyed members in
// sync(); credentials are EncryptedPassword members, so that the row never holds them in clear.
class ModuleSettings : public Serializable
{
public:
    ModuleSettings();
    ~ModuleSettings() override;

    // Whether the settings are completely filled in; true in the base.
    virtual bool settingsAreCorrectlyFilled() const;
};
