#pragma once
// A search filter of a message tool (LocalizerToolWidget::searchMessageFiltering): the messages
// whose key starts with one of its strings (a key section with its colon, "mail subject:"),
// with an explanation shown beside them.

#include <QString>
#include <QStringList>

struct FilteringMessageItemInfos
{
    QString label;
    QStringList filterStrings;
    QString infoTitle;
    QString infoText;
};
