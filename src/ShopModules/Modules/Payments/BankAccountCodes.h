#pragma once
#include <QCoreApplication>
#include <QString>

// Checks of the bank details a shop gives its customers for a bank transfer. Each check
// answers an empty text when the code is acceptable, otherwise the reason for the merchant.
class BankAccountCodes
{
    Q_DECLARE_TR_FUNCTIONS(BankAccountCodes)
public:
    // IBAN (ISO 13616): country letters, two check digits, an account part of letters and
    // digits, 15 to 34 characters in all, and the mod-97 check of the whole equal to 1.
    // Blanks are ignored, letters may be of either case.
    static QString ibanProblem(const QString& iban);
    // BIC (ISO 9362): 4 letters (institution), 2 letters (country), 2 letters or digits
    // (location), then optionally 3 letters or digits (branch). Blanks are ignored.
    static QString bicProblem(const QString& bic);

    static bool isValidIban(const QString& iban) { return ibanProblem(iban).isEmpty(); }
    static bool isValidBic(const QString& bic) { return bicProblem(bic).isEmpty(); }

    // The code without any blank, upper-cased: the form a bank or a server reads.
    static QString compact(const QString& code);
};
