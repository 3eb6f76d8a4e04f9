/*
 * Collects message keys by matching a pattern over raw source text, without parsing the language
 * it is written in. parse() gathers and sorts the paths, then runs parseText() on each file and
 * filters the keys.
 */
#include "LangParser.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

LangParser::LangParser(const QString& folder, QObject* parent)
    : QObject(parent), mFolder(folder)
{
}

QList<ItemLocalizable> LangParser::parseText(const QString& text, const QString& filePath)
{
    // The look-behind rejects longer names such as "str(" and "$tr(". Single-quoted text lands in
    // group 1, double-quoted in group 2, and an escaped quote does not end the literal.
    static const QRegularExpression CALL(QStringLiteral(R"re((?<![\w$])(?:tr|__t)\s*\(\s*(?:'((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)"))re"));
    static const QRegularExpression ESCAPE(QStringLiteral(R"(\\(.))"));
    QList<ItemLocalizable> items;
    QRegularExpressionMatchIterator it = CALL.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString key = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        // Drops each escaping backslash and keeps the character after it, so l\'article becomes
        // l'article.
        key.replace(ESCAPE, QStringLiteral("\\1"));
        if (key.isEmpty())
            continue;
        const int line = text.leftRef(match.capturedStart()).count(QLatin1Char('\n')) + 1;
        items.append(ItemLocalizable(key, filePath, line));
    }
    return items;
}

QList<ItemLocalizable> LangParser::parse(const QString& filter) const
{
    QStringList paths;
    QDirIterator files(mFolder, {QStringLiteral("*.php"), QStringLiteral("*.twig"), QStringLiteral("*.js"), QStringLiteral("*.html")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        paths << files.next();
    // QDirIterator promises no order, so sorting is what makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    QList<ItemLocalizable> items;
    for (const QString& path : qAsConst(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const ItemLocalizable& item : parseText(QString::fromUtf8(file.readAll()), path)) {
            if (filter.isEmpty() || item.key().contains(filter))
                items.append(item);
        }
    }
    return items;
}
