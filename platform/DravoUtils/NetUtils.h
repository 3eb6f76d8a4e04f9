#pragma once
#include <QRegularExpression>
#include <QString>

// Network-related text checks.
class NetUtils
{
public:
    // An e-mail address as shops accept it: a local part of letters, digits and
    // !#$%&'*+/=?^_`{|}~- in dot-separated runs, "@", and a domain of at least two dot-separated
    // labels (letters, digits, inner hyphens; at most 63 characters each). Not anchored, so that
    // a QRegularExpressionValidator can tell a beginning from a wrong text; match whole texts
    // with isEmailAddress().
    static QRegularExpression emailAddressRx();
    // The whole text is such an address of at most EMAIL_MAX_LENGTH characters.
    static bool isEmailAddress(const QString& text);

    static const int EMAIL_MAX_LENGTH = 254;
};
