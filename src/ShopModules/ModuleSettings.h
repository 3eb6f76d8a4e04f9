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
    // Why the settings are not correctly filled, naming the field, for the merchant; empty when
    // they are or when the module names no field (the base).
    virtual QString problem() const;
    // False when a secret of the settings was sealed by another user or on another computer:
    // it can't be opened here, so the module's file can't be generated from this computer
    // (it would go to the server without it) until the secret is typed again. True in the base.
    virtual bool secretsOpenHere() const;
};
