#pragma once
#include <QByteArray>
#include <QString>

// The form in which the keyword index holds texts and in which a search looks for its words:
// case and accents left out, so that "echarpe", "ÉCHARPE" and "écharpe" are the same words.
//
// Each character is mapped on its own: its compatibility decomposition (NFKD), without the
// combining marks when its base is a Latin, Greek or Cyrillic letter (é, Å, ñ, ё, ά; other
// scripts keep their marks, which are letters there), case folded, with the letters that have no
// decomposition spelt as merchants type them without the key (ß and ẞ "ss", œ "oe", æ "ae",
// ø "o", đ and ð "d", ł "l", þ "th", ħ "h", ı "i", ŧ "t"). A text holding a character that
// composes with its neighbours (a kept combining mark, a conjoining jamo, a half-width voiced
// mark) is put in NFKC first, so that a decomposed text and its precomposed form fold alike. The unit separator (U+001F) becomes
// a space. The maps are made once per block of 256 characters, on first use, from any thread.
namespace KeywordFolding {

// Raised whenever fold() changes for some text: an index made with another version is rebuilt.
constexpr int VERSION = 2;

QString fold(const QString& text);
// Appends fold(QString::fromUtf8(utf8, size)).toUtf8() to `out`, mostly without going through
// UTF-16.
void appendFoldedUtf8(const char* utf8, int size, QByteArray& out);

} // namespace KeywordFolding
