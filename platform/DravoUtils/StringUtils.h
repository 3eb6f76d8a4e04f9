#pragma once
// Small text helpers.

#include <QByteArray>
#include <QString>
#include <QStringList>

class StringUtils
{
public:
    // An identifier that no other call returns, in this run or another (random 128 bits);
    // letters, digits and "_" only, starting with a letter: valid as an object name.
    // The object's address is accepted for the callers' sake; uniqueness does not rest on it.
    static QString generateUniqueId(const void* object = nullptr);
    // The text with its first character in upper case; the rest unchanged.
    static QString capitalize(const QString& text);
    // name itself when no entry of existing equals it (case-insensitively, as on the file
    // systems of macOS and Windows); otherwise name + pattern with %1 = 2, 3, ... for the first
    // that is free. suffix is appended to every candidate (e.g. ".zip"); may be empty.
    static QString findNoExistantName(const QStringList& existing, const QString& name,
                                      const QString& pattern = QStringLiteral(" (%1)"),
                                      const QString& suffix = QString());
    // The bytes written in base 16 (lower case hex digits) or 64; another base gives an
    // empty text.
    static QString byteArrayToString(const QByteArray& bytes, int base = 16);
    // Replaces the first occurrence of before in text; false when there is none.
    static bool replaceFirstOccurrence(QString& text, const QString& before, const QString& after);
    // A number with up to six decimals, a dot, no trailing zeros and no "-0" ("12.5", "3").
    static QString compactNumber(double value);
    // A tooltip that shows `text` as it is: a text that Qt would take for markup ("a <b>")
    // is escaped, so that a customer's or merchant's text is never rendered as HTML.
    static QString plainToolTip(const QString& text);
};
