#include "ModuleGlobalSerializable.h"

#include "ModuleGlobalSerializableSettings.h"
#include "PhpCodeHelpers.h"

#include <QTextStream>

const QString ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE = QStringLiteral("global_serializable");

ModuleSettings* ModuleGlobalSerializable::newInstanceOfModuleSettings() const
{
    return new ModuleGlobalSerializableSettings();
}

QString ModuleGlobalSerializable::computePhpFile(const Document* doc, const Serializable* settings) const
{
    const auto* global = dynamic_cast<const ModuleGlobalSerializableSettings*>(settings);
    if (!global)
        return QString();
    QString result;
    QTextStream stream;
    initStreamPhpClass(stream, result);
    stream << "class Class_" << unid(doc) << " {\n";
    for (const auto& constant : global->phpConstants())
        PhpCodeHelpers::writeConstant(&stream, constant.first, constant.second, QString());
    stream << "}\n";
    stream.flush();
    return result;
}
