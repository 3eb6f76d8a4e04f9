#pragma once
// Payment by bank transfer ("wire"): the merchant's bank details, given to customers.

#include "ModulePayment.h"
#include "ModuleSettings.h"
#include "ModuleSettingsWidget.h"

#include <QCoreApplication>

class DemoPlaceholderMarker;
class LocalSqlDatabase;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

class VirementSettings : public ModuleSettings
{
    Q_DECLARE_TR_FUNCTIONS(VirementSettings)
public:
    // How the account is identified.
    enum TypeBankIdentifier { TYPE_IBAN = 0, TYPE_CLASSIC = 1 };

    void sync() override;
    // The owner, and either a valid IBAN and BIC (type 0) or the classic identifier (type 1);
    // never the demo details waiting to be filled in.
    bool settingsAreCorrectlyFilled() const override;
    // Why the details cannot be used yet, for the merchant; empty when they can.
    QString problem() const override;

    QString accountOwner() const { return mAccountOwner; }
    void setAccountOwner(const QString& owner) { mAccountOwner = owner; }
    int typeBankIdentifier() const { return mTypeBankIdentifier; }
    void setTypeBankIdentifier(int type) { mTypeBankIdentifier = type; }
    QString ibanCode() const { return mIbanCode; }
    void setIbanCode(const QString& iban) { mIbanCode = iban; }
    QString swiftCode() const { return mSwiftCode; }
    void setSwiftCode(const QString& swift) { mSwiftCode = swift; }
    QString bankGlobalIdentifier() const { return mBankGlobalIdentifier; }
    void setBankGlobalIdentifier(const QString& identifier) { mBankGlobalIdentifier = identifier; }
    QString bankAddress() const { return mBankAddress; }
    void setBankAddress(const QString& address) { mBankAddress = address; }
    // Set on the demo payment of a new shop: its details are made up and must be replaced.
    bool toFillIn() const { return mToFillIn; }
    void setToFillIn(bool toFillIn) { mToFillIn = toFillIn; }

private:
    QString mAccountOwner;
    int mTypeBankIdentifier = TYPE_IBAN;
    QString mIbanCode;
    QString mSwiftCode;
    QString mBankGlobalIdentifier;
    QString mBankAddress;
    bool mToFillIn = false;
};

class VirementSettingsWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    explicit VirementSettingsWidget(QWidget* parent);

    void retrieveValues(ModuleSettings* settings) override;
    // Refuses, with a message and nothing written, details that cannot be used.
    bool saveValues(ModuleSettings* settings) override;
    // Tall enough for a line under each field still holding a demo detail.
    QSize dialogFixedSize() const override { return QSize(500, 600); }

public slots:
    void onChangeTypeBankIdentifier();

private:
    QLineEdit* mOwner;
    QComboBox* mType;
    QStackedWidget* mStack;
    QWidget* mPageIban;
    QWidget* mPageFree;
    QLineEdit* mIban;
    QLineEdit* mSwift;
    DemoPlaceholderMarker* mIbanMarker;
    DemoPlaceholderMarker* mSwiftMarker;
    QPlainTextEdit* mGlobalIdentifier;
    QPlainTextEdit* mBankAddress;
};

class Virement : public ModulePayment
{
public:
    static const QString ID_MODULE; // "wire"

    QString idModule() const override { return ID_MODULE; }
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;

    // Saves the demo bank transfer of a new shop, marked as to be filled in; false when it
    // cannot be written.
    static bool createDemoPaymentWire(const LocalSqlDatabase* db, long long idLang);
};
