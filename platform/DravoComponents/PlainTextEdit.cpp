/*
 * Caps the text length by cutting after the fact: every textChanged runs the check, and a negative
 * limit turns it off.
 */
#include "PlainTextEdit.h"

#include <QTextCursor>

PlainTextEdit::PlainTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &PlainTextEdit::onTextChanged);
}

PlainTextEdit::~PlainTextEdit() = default;

void PlainTextEdit::setMaxLength(int maxLength)
{
    mMaxLength = maxLength;
    // Applies the new limit to text already present.
    onTextChanged();
}

void PlainTextEdit::onTextChanged()
{
    if (mMaxLength < 0)
        return;
    const QString text = toPlainText();
    if (text.size() <= mMaxLength)
        return;
    // Cut back what went over the limit, keeping the cursor where it can stay.
    QTextCursor cursor = textCursor();
    const int position = qMin(cursor.position(), mMaxLength);
    // Keeps setPlainText() from re-entering this slot; textChanged is emitted below, once the text
    // is within the limit.
    const bool blocked = blockSignals(true);
    setPlainText(text.left(mMaxLength));
    blockSignals(blocked);
    cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
    emit textChanged();
    // The local text is still uncut: 13 characters with a limit of 10 report 3.
    emit textCut(text.size() - mMaxLength);
}
