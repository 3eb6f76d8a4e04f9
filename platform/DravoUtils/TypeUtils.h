#pragma once
#include <QString>

#include <typeinfo>

// Class names from run-time type information.
class TypeUtils
{
public:
    // The readable name of a mangled type name (std::type_info::name()), namespaces included
    // ("Shop::TableProduct"); the mangled text itself when it can't be demangled.
    static QString name(const char* mangledName);

    // The most derived class name of an object.
    template <typename T>
    static QString nameOf(const T& object)
    {
        return name(typeid(object).name());
    }
};
