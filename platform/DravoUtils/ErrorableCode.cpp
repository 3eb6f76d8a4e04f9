/*
 * Builds and compares error values, registers them with Qt's meta-type system during static
 * initialization, and turns compiler type names into readable ones for matching typed codes.
 */
#include "ErrorableCode.h"

#include <cxxabi.h>
#include <cstdlib>

namespace {

// Queued signals carry error stacks between threads.
const int registered = [] {
    qRegisterMetaType<ErrorableCode>("ErrorableCode");
    qRegisterMetaType<QStack<ErrorableCode>>("QStack<ErrorableCode>");
    return 0;
}();

} // namespace

ErrorableCode::ErrorableCode(const QString& message, int code) : mMessage(message), mCode(code)
{
}

void ErrorableCode::setSource(const QString& file, int line)
{
    mSourceFile = file;
    mSourceLine = line;
}

bool ErrorableCode::matches(const QString& typeName, int code) const
{
    return mCode == code && mTypeName == typeName;
}

// The source place counts too, so an error and its tagged copy in a parent carrier compare
// unequal.
bool ErrorableCode::operator==(const ErrorableCode& other) const
{
    return mMessage == other.mMessage && mCode == other.mCode && mTypeName == other.mTypeName
           && mSourceFile == other.mSourceFile && mSourceLine == other.mSourceLine;
}

QString ErrorableCode::normalizedTypeName(const char* rawName)
{
    if (!rawName)
        return QString();
    int status = 0;
    char* demangled = abi::__cxa_demangle(rawName, nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The demangled buffer comes from malloc,
    // hence free(), which accepts null.
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : rawName);
    std::free(demangled);
    if (name.startsWith(QLatin1String("enum ")))
        name.remove(0, 5);
    return name;
}
