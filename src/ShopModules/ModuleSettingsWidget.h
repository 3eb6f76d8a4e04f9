#pragma once
#include <QSize>
#include <QWidget>

class ModuleSettings;

// Base of a module's settings form, shown in the module's edit dialog.
class ModuleSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleSettingsWidget(QWidget* parent);
    ~ModuleSettingsWidget() override;

    // Fills the fields from the settings.
    virtual void retrieveValues(ModuleSettings* settings);
    // Writes the fields into the settings; true when they were accepted (the dialog then saves),
    // false to keep the dialog open. False in the base.
    virtual bool saveValues(ModuleSettings* settings);
    // A fixed size for the edit dialog; invalid (the dialog keeps its own) in the base.
    virtual QSize dialogFixedSize() const;

    // Merchant text typed in a field, its blanks simplified.
    static QString plainText(const QString& typed);
    // A credential typed in a field: only the blanks around it are dropped, inner blanks are
    // part of it.
    static QString secretText(const QString& typed);
};
