#pragma once
// The settings dialog of one module row: the module's settings form and, for modules named
// per language, the merchant's name of the row in the editing language. OK writes the form
// into the row (the view stores it); a form that refuses its values keeps the dialog open.
#include "Dialog.h"
#include "DocumentModuleProcessor.h"
#include "ModuleSettingsWidget.h"

#include <QPointer>

class MainIconItem;
class QLineEdit;

class EditModuleDialog : public Dialog
{
    Q_OBJECT
public:
    EditModuleDialog(QWidget* parent, MainIconItem* item);
    ~EditModuleDialog() override;

    // Whether the module gave a settings form.
    bool isValidModuleWidget() const { return mModuleWidget != nullptr; }
    // Whether the row's module is known and its stored settings could be read.
    bool settingsRead() const { return mSettingsRead; }
    ModuleSettingsWidget* moduleWidget() const { return mModuleWidget; }
    QLineEdit* nameEdit() const { return mNameEdit; }

    // The dialog is filled when built.
    void retrieveProperties() {}
    // Writes the form and the name into the row; false when the form refuses its values.
    bool saveProperties();

public slots:
    void accept() override;

private:
    DocumentModuleProcessor mProcessor;
    QPointer<ModuleSettingsWidget> mModuleWidget;
    MainIconItem* mItem;
    QLineEdit* mNameEdit = nullptr;
    bool mSettingsRead = false;
};
