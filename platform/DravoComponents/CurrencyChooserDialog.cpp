/*
 * Labels the catalogue's currencies so that the filter finds them by name, symbol or code, then
 * has the base class apply the caller's codes.
 */
#include "CurrencyChooserDialog.h"

#include "LocaleCatalog.h"

CurrencyChooserDialog::CurrencyChooserDialog(QWidget* parent, const QStringList& codes, CodesUse use)
    : CodeChooserDialog(parent, tr("Choose a currency"), tr("Search a currency"))
{
    for (const LocaleCatalog::Currency& currency : LocaleCatalog::currencies())
        addEntry(currency.code, currencyLabel(currency.code));
    fillDone(codes, use);
}

QString CurrencyChooserDialog::currencyLabel(const QString& code)
{
    const LocaleCatalog::Currency currency = LocaleCatalog::currency(code);
    if (currency.code.isEmpty())
        return code;
    // A symbol that merely repeats the code is left out, so the code appears once.
    if (currency.symbol == currency.code)
        return QStringLiteral("%1 %2").arg(currency.name, currency.code);
    return QStringLiteral("%1 (%2) %3").arg(currency.name, currency.symbol, currency.code);
}
