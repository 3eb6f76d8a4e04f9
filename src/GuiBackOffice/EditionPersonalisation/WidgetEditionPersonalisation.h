#pragma once
// The design page: the storefront design (ShopDesignCustomization) of the shop's global
// settings, edited by WidgetCustomLevel1 on a working copy of those settings. Every change is
// stored at once: the copy's resources-cache counter goes up by one (the server then rebuilds
// its cached resources) and the copy replaces the stored settings, in one save. A store that
// fails is said to the merchant; the copy keeps the edits, and the next change stores them.
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "ModuleGlobalSerializableSettings.h"

#include <QWidget>

class WidgetCustomLevel1;

class WidgetEditionPersonalisation : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetEditionPersonalisation(QWidget* parent = nullptr);

    // The stored settings (not the working copy); null when they can't be read.
    ModuleGlobalSerializableSettings* settings() const { return mWrapper.settings(); }
    WidgetCustomLevel1* controls() const { return mControls; }

public slots:
    // Stores the working copy; false (said to the merchant) when that fails.
    bool saveProperties();

private:
    DocumentModuleGlobalSerializableWrapper mWrapper;
    ModuleGlobalSerializableSettings mWorkingCopy;
    WidgetCustomLevel1* mControls = nullptr;
};
