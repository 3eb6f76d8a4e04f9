/*
 * Turns the mangled names of run-time type information into readable ones with the C++ ABI's
 * demangler.
 */
#include "TypeUtils.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

QString TypeUtils::name(const char* mangledName)
{
    if (!mangledName)
        return QString();
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled)
        return QString::fromLatin1(mangledName);
    return QString::fromLatin1(demangled.get());
}
