#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Dialog.h"
#include "RuleTaxItem.h"

#include <QList>
#include <QPair>

class InputValidator;
class QComboBox;
class Ui_EditionTaxRuleDialog;

// Edits one rule of a tax rule set: its zone, how its rate is found and, for a fixed rate, the
// rate itself. Works on a copy; the caller's rule is written only when OK is accepted.
class EditionTaxRuleDialog : public Dialog
{
    Q_OBJECT
public:
    EditionTaxRuleDialog(QWidget* parent, const DeliveryZoneIdentifier& shopZone, RuleTaxItem* rule);
    ~EditionTaxRuleDialog() override;

    // Zones that other rules of the set already use: OK refuses a rule for one of them, and
    // the dialog stays open with the user's entries.
    void setZonesInUse(const QList<DeliveryZoneIdentifier>& zones) { mZonesInUse = zones; }

    static QString messageZoneAlreadyDefined();
    // The custom rate refused: the field named, with the rates it takes.
    static QString messageCustomTaxInvalid();

public slots:
    void accept() override;
    void editGeographicZone();
    void updatelabelZone();
    void updateComboBoxFomulaTax();
    void onCategoryTaxChange();
    void onFomulaTaxChange();
    void updatePageTypeFormula();

private:
    void updateComboBoxTaxCategory();
    // Fills `combo` with `entries` (text, number as item data) and selects `value`; a value
    // the entries do not offer becomes the first entry's number.
    static void updateComboBox(int& value, QComboBox* combo, const QList<QPair<int, QString>>& entries);
    void selectPage();
    bool zoneInUse(const DeliveryZoneIdentifier& zone) const;
    static QString rateLabel();

    RuleTaxItem* mRule;
    RuleTaxItem mWorkingRule;
    Ui_EditionTaxRuleDialog* ui;
    DeliveryZoneIdentifier mShopZone;
    QList<DeliveryZoneIdentifier> mZonesInUse;
    InputValidator* mRateValidator = nullptr;
};
