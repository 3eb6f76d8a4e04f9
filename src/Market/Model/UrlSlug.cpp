/*
 * Turns typed text into the end of a page address. normalized() does the conversion in one pass,
 * and followTyping() runs it after each user edit and puts the cursor back.
 */
#include "UrlSlug.h"

#include "InputValidator.h"

#include <QLineEdit>
#include <QVector>

namespace {

bool isSeparator(uint c)
{
    return c == '_' || QChar::isSpace(c);
}

bool isKept(uint c)
{
    return QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c);
}

} // namespace

QString UrlSlug::normalized(const QString& text, int maxLength)
{
    const uint hyphen = '-';
    QVector<uint> slug;
    slug.reserve(text.size());
    // A run of hyphens, blanks and underscores gives one hyphen.
    bool pendingHyphen = false;
    // Works on whole code points, so a letter stored as two UTF-16 units is judged once.
    for (const uint c : text.toUcs4()) {
        if (c == hyphen || isSeparator(c)) {
            pendingHyphen = true;
        } else if (isKept(c)) {
            // The hyphen waits for the next kept character: "Big _Box!" gives "big-box", the "!"
            // dropped.
            if (pendingHyphen)
                slug.append(hyphen);
            pendingHyphen = false;
            slug.append(QChar::toLower(c));
        }
    }
    // Typed last, the blank shows as its hyphen at once.
    if (pendingHyphen)
        slug.append(hyphen);
    QString result = QString::fromUcs4(slug.constData(), slug.size());
    if (result.size() > maxLength) {
        result.truncate(qMax(0, maxLength));
        // Never cut between the two halves of a character.
        if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
            result.chop(1);
    }
    return result;
}

InputValidator* UrlSlug::fieldValidator(int maxLength)
{
    return InputValidator::lengthValidator(maxLength);
}

void UrlSlug::followTyping(QLineEdit* edit, int maxLength)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxLength](const QString& text) {
        const QString slug = normalized(text, maxLength);
        // Unchanged text is left alone, as setText() would move the cursor and clear the undo
        // history.
        if (slug == text)
            return;
        // The text before the cursor is converted by itself: in "a  b" with the cursor at 3, "a  "
        // becomes "a-", so the cursor goes to 2.
        const int cursor = normalized(text.left(edit->cursorPosition()), maxLength).size();
        edit->setText(slug);
        edit->setCursorPosition(qMin(cursor, slug.size()));
    });
}
