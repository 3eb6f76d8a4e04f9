#pragma once
// What a label draws, as the merchant reads it: its text, or, when the label takes the text for
// markup (rich text, or automatic and looking like HTML), the text that markup renders.
#include <QLabel>
#include <QTextDocument>

inline QString shownText(const QLabel* label)
{
    if (!label)
        return QStringLiteral("<no label>");
    const Qt::TextFormat format = label->textFormat();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}
