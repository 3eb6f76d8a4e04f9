#pragma once
#include "Dialog.h"

class QButtonGroup;
namespace Ui {
class NumericValueFacetSettingsDialog;
}

// The facet display of a numeric property: "1" all values, "2" an interval. Writes the
// caller's text only when accepted.
class NumericValueFacetSettingsDialog : public Dialog
{
    Q_OBJECT
public:
    NumericValueFacetSettingsDialog(QWidget* parent, QString* settings);
    ~NumericValueFacetSettingsDialog() override;

public slots:
    void accept() override;

private:
    Ui::NumericValueFacetSettingsDialog* ui;
    QString mSettings;
    QString* mCallerSettings;
    QButtonGroup* mButtonGroup;
};
