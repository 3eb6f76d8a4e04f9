#pragma once
// Payment by cheque ("check"): where customers send their cheques, and to whose order.

#include "ModulePayment.h"
#include "ModuleSettings.h"
#include "ModuleSettingsWidget.h"

#include <QCoreApplication>

class LocalSqlDatabase;
class QLineEdit;
class QPlainTextEdit;

class ChequeSettings : public ModuleSettings
{
    Q_DECLARE_TR_FUNCTIONS(ChequeSettings)
public:
    void sync() override;
    // An address of at least 8 characters and a payee of at least 3, outer blanks aside, neither
    // of them the demo's made-up details.
    bool settingsAreCorrectlyFilled() const override;
    // The first field that keeps the cheque from being used, named with what it needs.
    QString problem() const override;
    QString addressProblem() const;
    QString payeeProblem() const;

    QString postalAddress() const { return mPostalAddress; }
    void setPostalAddress(const QString& address) { mPostalAddress = address; }
    QString beneficiaire() const { return mBeneficiaire; }
    void setBeneficiaire(const QString& payee) { mBeneficiaire = payee; }

private:
    QString mPostalAddress;
    QString mBeneficiaire;
};

class ChequeSettingsWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    explicit ChequeSettingsWidget(QWidget* parent);

    void retrieveValues(ModuleSettings* settings) override;
    // Always accepts: an incomplete cheque is saved and listed as not configured; the field at
    // fault is marked as it is typed.
    bool saveValues(ModuleSettings* settings) override;
    QSize dialogFixedSize() const override { return QSize(500, 320); }

private:
    QPlainTextEdit* mAddress;
    QLineEdit* mPayee;
};

class Cheque : public ModulePayment
{
public:
    static const QString ID_MODULE; // "check"

    QString idModule() const override { return ID_MODULE; }
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;

    // Saves the demo cheque payment of a new shop; false when it cannot be written.
    static bool createDemoPaymentCheck(const LocalSqlDatabase* db, long long idLang);
};
