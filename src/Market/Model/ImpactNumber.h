#pragma once
#include <QString>
#include <QValidator>

#include <functional>

// What the price and weight impact validators share: a signed decimal number whose sign is
// set aside before DoubleValidator judges it.
namespace ImpactNumber {

// The text without its first leading "+" (or, failing that, "-").
QString withoutSign(const QString& text);
// DoubleValidator in [0, top] with `decimals` decimals on `number`.
QValidator::State validate(QString number, double top, int decimals, bool strict);
// Applies `function` to `number`, the part of `text` it is found in, keeping what surrounds it.
void applyToNumber(QString& text, const QString& number, const std::function<void(QString&)>& function);

} // namespace ImpactNumber
