#pragma once
#include <QString>

class InputValidator;
class QLineEdit;

// The end of a page address (a product's rewritten URL) as the merchant types it: letters of
// every script (lower-cased, with their marks), digits and hyphens; a run of blanks,
// underscores and hyphens becomes one hyphen, every other character is dropped. Only what the merchant
// types is brought to that form: a stored value (imported, or written by an older version)
// stays as it is until the merchant edits it.
class UrlSlug
{
public:
    static const int MAX_LENGTH = 255;

    // `text` in slug form, cut to maxLength.
    static QString normalized(const QString& text, int maxLength = MAX_LENGTH);

    // The check of a slug field when its form is saved: at most maxLength characters, the
    // text otherwise taken as it is (a stored value is not rewritten).
    static InputValidator* fieldValidator(int maxLength = MAX_LENGTH);

    // Brings each edit the merchant makes in `edit` (keys, paste, drop, undo) to slug form,
    // the cursor kept after the characters that were before it. Text set by the program
    // (a stored value shown) is left as it is.
    static void followTyping(QLineEdit* edit, int maxLength = MAX_LENGTH);
};
