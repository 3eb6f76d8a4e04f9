#pragma once
// The payments page: the list of the shop's payment methods, the showcase switch (payments
// off) with its warning, and a warning when a shop online takes payments with test
// credentials.
#include "DocumentModuleGlobalSerializableWrapper.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class WidgetListingPayment;

class WidgetEditionPayments : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetEditionPayments(QWidget* parent = nullptr);

    WidgetListingPayment* listing() const { return mListing; }
    QCheckBox* checkBoxDisablePayment() const { return mCheckDisablePayment; }
    QLabel* labelWarningModeVitrine() const { return mLabelWarning; }
    QLabel* labelWarningSandbox() const { return mLabelSandbox; }

    // Stores the switch in the global settings; false when they cannot be saved. True with
    // nothing to store when they could not be opened (the switch is then disabled).
    bool saveProperties();

public slots:
    void updateLabelWarningModeVitrine();
    // Shows which payment methods use test credentials while the shop is online.
    void updateLabelWarningSandbox();

private:
    QCheckBox* mCheckDisablePayment = nullptr;
    QLabel* mLabelWarning = nullptr;
    QLabel* mLabelSandbox = nullptr;
    WidgetListingPayment* mListing = nullptr;
    DocumentModuleGlobalSerializableWrapper mGlobalSettings;
};
