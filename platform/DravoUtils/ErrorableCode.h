#pragma once
// One error: a message, an integer code and, for a typed code, the name of its enum type,
// plus the place in the source that reported it (when known).
//
//   ErrorableCode e(CURLE_COULDNT_CONNECT, "no route");   // typeName() == "CURLcode", code() == 7
//   if (e.is(CURLE_COULDNT_CONNECT)) ...

#include <QMetaType>
#include <QStack>
#include <QString>

#include <type_traits>
#include <typeinfo>

class ErrorableCode
{
public:
    ErrorableCode() = default;
    explicit ErrorableCode(const QString& message, int code = 0);
    template <typename Enum, typename std::enable_if<std::is_enum<Enum>::value, int>::type = 0>
    ErrorableCode(Enum code, const QString& message)
        : mMessage(message), mCode(int(code)), mTypeName(typeNameOf<Enum>())
    {
    }

    QString errorMessage() const { return mMessage; }
    int code() const { return mCode; }
    // Demangled name of the code's enum type without a leading "enum "; empty for a plain code.
    QString typeName() const { return mTypeName; }
    // Source file and line of the carrier that passed the error on (empty / 0 when none).
    QString sourceFile() const { return mSourceFile; }
    int sourceLine() const { return mSourceLine; }
    void setSource(const QString& file, int line);

    // True when this error carries the given typed code (same enum type and value).
    template <typename Enum>
    bool is(Enum code) const
    {
        static_assert(std::is_enum<Enum>::value, "is() takes an enum value");
        return mCode == int(code) && mTypeName == typeNameOf<Enum>();
    }
    bool matches(const QString& typeName, int code) const;

    bool operator==(const ErrorableCode& other) const;
    bool operator!=(const ErrorableCode& other) const { return !(*this == other); }

    template <typename T>
    static QString typeNameOf() { return normalizedTypeName(typeid(T).name()); }
    // Demangles a compiler type name and drops a leading "enum ".
    static QString normalizedTypeName(const char* rawName);

private:
    QString mMessage;
    int mCode = 0;
    QString mTypeName;
    QString mSourceFile;
    int mSourceLine = 0;
};

Q_DECLARE_METATYPE(ErrorableCode)
Q_DECLARE_METATYPE(QStack<ErrorableCode>)
