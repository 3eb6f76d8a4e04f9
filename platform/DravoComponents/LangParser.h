#pragma once
// Finds the message keys that the shop's web-app sources use: the first argument of tr() and
// __t() written as a quoted literal ('...' or "..."), in the .php, .twig, .js and .html files
// under a folder.
//
//   LangParser parser(folder);
//   for (const ItemLocalizable& item : parser.parse(QString()))
//       use(item.key());

#include "ItemLocalizable.h"

#include <QList>
#include <QObject>
#include <QString>

class LangParser : public QObject
{
    Q_OBJECT
public:
    explicit LangParser(const QString& folder, QObject* parent = nullptr);

    // Every key found whose text contains `filter` (all with an empty one), by file path, then
    // by place in the file; a key used twice comes twice.
    QList<ItemLocalizable> parse(const QString& filter) const;
    // The keys of one text.
    static QList<ItemLocalizable> parseText(const QString& text, const QString& filePath);

private:
    QString mFolder;
};
