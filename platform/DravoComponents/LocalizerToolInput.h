#pragma once
// Where a message tool (LocalizerToolWidget) finds its base message files:
//   messagesFolder  the folder of the files (a resource folder ":/..." is fine), ending with "/";
//   filePrefix      their names' prefix: "<filePrefix>_<language>.xml";
//   writableFolder  where the administration mode writes the files it changes (ending with "/");
//                   a file there is read instead of the one of the same name in messagesFolder.

#include <QString>

struct LocalizerToolInput
{
    QString messagesFolder;
    QString filePrefix;
    QString writableFolder;
};
