/*
 * Tests text against one e-mail pattern, kept unanchored for validators and anchored at both ends
 * for whole-text matching.
 */
#include "NetUtils.h"

QRegularExpression NetUtils::emailAddressRx()
{
    static const QRegularExpression rx(QStringLiteral(
        "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"));
    return rx;
}

bool NetUtils::isEmailAddress(const QString& text)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(emailAddressRx().pattern()));
    return text.size() <= EMAIL_MAX_LENGTH && whole.match(text).hasMatch();
}
