#include "ModuleGlobalSerializable.h"

const QString ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE = QStringLiteral("global_serializable");
