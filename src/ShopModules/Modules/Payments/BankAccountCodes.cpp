/*
 * Checks IBAN and BIC codes and explains the first problem found. Both checks start from compact,
 * so blanks and lower case do not matter, then go from the simplest fault to the subtlest, each
 * test relying on those before it.
 */
#include "BankAccountCodes.h"

#include <QRegularExpression>

namespace {
// Capitals only, which is enough after compact. QChar's own letter test would also accept accented
// and non-Latin letters, which the arithmetic below cannot convert.
bool isAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}
} // namespace

QString BankAccountCodes::compact(const QString& code)
{
    QString result;
    for (const QChar c : code) {
        if (!c.isSpace())
            result += c.toUpper();
    }
    return result;
}

QString BankAccountCodes::ibanProblem(const QString& iban)
{
    const QString code = compact(iban);
    if (code.isEmpty())
        return tr("Enter the IBAN of the account.");
    for (const QChar c : code) {
        if (!isAsciiAlnum(c))
            return tr("An IBAN holds only letters and digits.");
    }
    // The empty code is already gone, so at(0) exists; the size must be tested before at(1) is
    // read.
    if (!isAsciiLetter(code.at(0)) || code.size() < 2 || !isAsciiLetter(code.at(1)))
        return tr("An IBAN begins with the two letters of its country (FR, DE, GB...).");
    if (code.size() < 4 || !isAsciiDigit(code.at(2)) || !isAsciiDigit(code.at(3)))
        return tr("An IBAN has two check digits after its country letters.");
    if (code.size() < 15 || code.size() > 34)
        return tr("An IBAN has 15 to 34 characters; this one has %1.").arg(code.size());
    // The first four characters go to the end; letters count as 10 to 35.
    const QString moved = code.mid(4) + code.left(4);
    // The number is too long for an integer, so only its remainder is carried along. A digit
    // shifts it by 10, a letter by 100 as it stands for two digits: from 5, "A" gives (5 * 100 +
    // 10) % 97 = 25. The intermediate value never exceeds 96 * 100 + 35 = 9635.
    int remainder = 0;
    for (const QChar c : moved) {
        const int value = isAsciiDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10;
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    }
    if (remainder != 1)
        return tr("This IBAN is not valid: its check digits do not match; check it against your bank's document.");
    return QString();
}

QString BankAccountCodes::bicProblem(const QString& bic)
{
    const QString code = compact(bic);
    if (code.isEmpty())
        return tr("Enter the BIC (SWIFT code) of the bank.");
    // Tested before the shape so that a wrong length gets a message with its count.
    if (code.size() != 8 && code.size() != 11)
        return tr("A BIC (SWIFT code) has 8 or 11 characters; this one has %1.").arg(code.size());
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    if (!shape.match(code).hasMatch())
        return tr("A BIC (SWIFT code) is 4 letters for the bank, 2 letters for its country, then 2 letters or "
                  "digits for its place and, optionally, 3 for the branch.");
    return QString();
}
