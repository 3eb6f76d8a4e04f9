#pragma once
// The order in which a line of text is drawn, left to right, as the merchant reads it. Next to a
// right-to-left currency sign, the digits of an amount can be taken right to left too and its
// "+" or "-" drawn after them ("1.364+ د.ك."), while the text itself holds them in order.
#include <QGlyphRun>
#include <QStringList>
#include <QTextLayout>

// `text` without its directional isolates (U+2066 ... U+2069): its characters in logical order.
inline QString withoutIsolates(QString text)
{
    for (const QChar isolate : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)})
        text.remove(isolate);
    return text;
}

// Empty when `text`, laid out on one line as the program's left-to-right windows lay it out
// (left to right, or from its text as a label or tooltip may), draws `symbol` (when given) left of the amount's sign, and the sign
// left of the digits that follow it, in their order; else where each character is drawn.
inline QString signDrawnFirstProblem(const QString& text, const QString& symbol = QString())
{
    int sign = text.indexOf(QLatin1Char('-'));
    if (sign < 0)
        sign = text.indexOf(QLatin1Char('+'));
    if (sign < 0 || sign + 1 >= text.size() || !text.at(sign + 1).isDigit())
        return QStringLiteral("no signed amount in \"%1\"").arg(text);
    const int symbolAt = symbol.isEmpty() ? -1 : text.indexOf(symbol);
    if (!symbol.isEmpty() && symbolAt < 0)
        return QStringLiteral("no \"%1\" in \"%2\"").arg(symbol, text);
    int end = sign + 1;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')))
        ++end;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto}) {
        QTextLayout layout(text);
        QTextOption option;
        option.setTextDirection(direction);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        const auto leftOf = [&layout](int position) {
            const QList<QGlyphRun> runs = layout.glyphRuns(position, 1);
            return runs.isEmpty() ? -1.0 : runs.first().boundingRect().left();
        };
        bool inOrder = true;
        for (int i = sign; i + 1 < end; ++i)
            inOrder = inOrder && leftOf(i) < leftOf(i + 1);
        for (int i = symbolAt; i >= 0 && i < symbolAt + symbol.size(); ++i)
            inOrder = inOrder && leftOf(i) < leftOf(sign);
        if (!inOrder) {
            QStringList drawn;
            for (int i = 0; i < text.size(); ++i)
                drawn << QStringLiteral("U+%1 at %2").arg(text.at(i).unicode(), 4, 16, QLatin1Char('0')).arg(leftOf(i));
            return QStringLiteral("\"%1\" in direction %2 draws: %3").arg(text).arg(int(direction)).arg(drawn.join(", "));
        }
    }
    return QString();
}
