#pragma once
// A module's generated PHP file as the server sees it: written at its path below a folder,
// checked by php -l, and its class constants read back by PHP.
#include "PhpCli.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// {"names": [the constants in declaration order], "values": {name: value}}; an empty object,
// with `problem` set, when the file does not pass php -l or PHP cannot read the class.
inline QJsonObject phpClassConstants(const QString& folder, const QString& path, const QString& text,
                                     const QString& className, QString* problem)
{
    const QString file = folder + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(file).absolutePath());
    writeFile(file, text.toUtf8());
    QByteArray output;
    if (!runPhp({QStringLiteral("-l"), file}, &output)) {
        *problem = QStringLiteral("php -l refused %1: %2").arg(path, QString::fromUtf8(output));
        return QJsonObject();
    }
    bool ran = false;
    output = phpEval({file},
                     QStringLiteral("$c = (new ReflectionClass('%1'))->getConstants();"
                                    "echo json_encode(['names' => array_keys($c), 'values' => (object) $c]);")
                         .arg(className),
                     &ran);
    if (!ran) {
        *problem = QString::fromUtf8(output);
        return QJsonObject();
    }
    return QJsonDocument::fromJson(output).object();
}
