#include "PriceFieldSynchronizerAccordingTax.h"

#include "CurrencyUtils.h"
#include "Form.h"
#include "FormProduct.h"
#include "LineEdit.h"
#include "LogUtils.h"
#include "ProductPrices.h"
#include "StringUtils.h"

#include <QLocale>

#include <algorithm>

namespace {

bool isNumberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// The currency's sign after an amount; none after a percentage (an impact of "-15%").
void showCurrencySign(QLineEdit* edit)
{
    if (auto* field = qobject_cast<LineEdit*>(edit))
        field->setCurrencySuffixe(field->text().trimmed().endsWith(QLatin1Char('%')) ? QString() : FormProduct::defaultCurrency());
}

} // namespace

PriceFieldSynchronizerAccordingTax::PriceFieldSynchronizerAccordingTax(QObject* parent)
    : QObject(parent)
{
}

void PriceFieldSynchronizerAccordingTax::init(LineEdit* excludingTax, LineEdit* includingTax)
{
    mEditHT = excludingTax;
    mEditTTC = includingTax;
    for (LineEdit* edit : { mEditHT, mEditTTC }) {
        edit->setFixedWidth(Form::preferedMaximumWidthNumericLineEditDouble());
        showCurrencySign(edit);
        connect(edit, &QLineEdit::textChanged, edit, [edit] { showCurrencySign(edit); });
    }
    connect(mEditHT, &QLineEdit::textEdited, this, &PriceFieldSynchronizerAccordingTax::onAmount_HT_Changed);
    connect(mEditTTC, &QLineEdit::textEdited, this, &PriceFieldSynchronizerAccordingTax::onAmount_TTC_Changed);
    // Whoever watches the excluding-tax field (the editor's form) also hears the other one.
    connect(mEditTTC, &QLineEdit::textChanged, mEditHT, &QLineEdit::textChanged);
    mEditTTC->setValidator(mEditHT->validator());
    connect(mEditHT, &QLineEdit::textEdited, this, &PriceFieldSynchronizerAccordingTax::modified);
    connect(mEditTTC, &QLineEdit::textEdited, this, &PriceFieldSynchronizerAccordingTax::modified);
}

void PriceFieldSynchronizerAccordingTax::setTax(double rate)
{
    mRate = qMax(0.0, rate);
    mUnknown = false;
    if (mEditTTC) {
        mEditTTC->setEnabled(true);
        mEditTTC->setPlaceholderText(QString());
        mEditTTC->setToolTip(QString());
    }
    amountChanged(COMPUTE_TTC_FROM_HT, mEditHT ? mEditHT->valueText() : QString(), mEditTTC);
}

void PriceFieldSynchronizerAccordingTax::setTaxUnknown(const QString& reason)
{
    mUnknown = true;
    if (!mEditTTC)
        return;
    const bool wasBlocked = mEditTTC->blockSignals(true);
    mEditTTC->clear();
    mEditTTC->blockSignals(wasBlocked);
    mEditTTC->setEnabled(false);
    mEditTTC->setPlaceholderText(tr("unknown"));
    mEditTTC->setToolTip(reason);
}

double PriceFieldSynchronizerAccordingTax::currentPriceHT() const
{
    if (!mEditHT)
        return 0.0;
    // Read as the form stores it: a decimal comma counts ("12,5" is 12.5).
    return LineEdit::stringEditToDouble(mEditHT->valueText());
}

void PriceFieldSynchronizerAccordingTax::onAmount_HT_Changed(const QString& text)
{
    amountChanged(COMPUTE_TTC_FROM_HT, text, mEditTTC);
}

void PriceFieldSynchronizerAccordingTax::onAmount_TTC_Changed(const QString& text)
{
    amountChanged(COMPUTE_HT_FROM_TTC, text, mEditHT);
}

void PriceFieldSynchronizerAccordingTax::amountChanged(TypeTvaComputing direction, const QString& text, QLineEdit* target)
{
    if (!target) {
        LOG_STREAM(4) << "PriceFieldSynchronizerAccordingTax edit==0";
        return;
    }
    // Without a known rate the including-tax price is not shown, and never converted back.
    if (mUnknown)
        return;
    const bool wasBlocked = target->blockSignals(true);

    // prefix | number | suffix: the number runs from the first to the last digit, comma or point.
    QString prefix;
    QString number = text;
    QString suffix;
    int first = 0;
    while (first < text.size() && !isNumberChar(text.at(first)))
        ++first;
    if (first < text.size() && first > 0) {
        prefix = text.left(first);
        number = text.mid(first);
    }
    int last = number.size() - 1;
    while (last >= 0 && !isNumberChar(number.at(last)))
        --last;
    if (last < 0) {
        suffix = number;
        number.clear();
    } else if (last < number.size() - 1) {
        suffix = number.mid(last + 1);
        number = number.left(last + 1);
    }
    number.replace(QLatin1Char(','), QLatin1Char('.'));

    // A letter inside the number ("1e3") makes it none: read as 1000 it would change what was typed.
    bool ok = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return isNumberChar(c); });
    const double amount = ok ? QLocale::c().toDouble(number, &ok) : 0.0;
    if (!ok) {
        target->setText(QString());
    } else if (suffix.contains(QLatin1Char('%'))) {
        // A percentage of the price is the same with tax and without.
        target->setText(text);
    } else if (direction == COMPUTE_TTC_FROM_HT) {
        // In the currency's decimals, as the lists show it ("34.80").
        const double result = ProductPrices::priceWithTax(amount, mRate);
        target->setText(prefix + CurrencyUtils::formatAmount(result, FormProduct::priceDecimals()) + suffix);
    } else {
        // The price without tax that gives back the typed one, kept to the stored precision
        // and shown in the currency's decimals.
        const double result = ProductPrices::priceWithoutTax(amount, mRate);
        const QString shown = prefix + CurrencyUtils::formatAmount(result, FormProduct::priceDecimals()) + suffix;
        if (auto* edit = qobject_cast<LineEdit*>(target))
            edit->setTextForValue(shown, prefix + StringUtils::compactNumber(result) + suffix);
        else
            target->setText(shown);
    }
    target->blockSignals(wasBlocked);
    // Either field may have been filled with its signals blocked (a stored impact).
    showCurrencySign(mEditHT);
    showCurrencySign(mEditTTC);
}
