#pragma once
// Modal chooser of the shop's currency: the ISO 4217 currencies in use (LocaleCatalog), shown
// by name, symbol and code.
//
//   CurrencyChooserDialog chooser(this, {current}, CodeChooserDialog::PreselectCodes);
//   if (chooser.exec() == QDialog::Accepted && !chooser.selectedCode().isEmpty())
//       use(chooser.selectedCode());   // "EUR"

#include "CodeChooserDialog.h"

class CurrencyChooserDialog : public CodeChooserDialog
{
    Q_OBJECT
public:
    // `codes`: by default the currencies left out; with PreselectCodes the current one.
    CurrencyChooserDialog(QWidget* parent, const QStringList& codes, CodesUse use = ExcludeCodes);

    // "Euro (€) EUR"; the code alone for an unknown currency.
    static QString currencyLabel(const QString& code);
};
