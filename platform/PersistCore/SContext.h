#pragma once
// Serialisation context of one Serializable: reads its members from a DOM element or writes
// them to an XML stream, depending on its mode. A record's sync() names every member once:
//
//   void InfoProject::sync()
//   {
//       SContext::syncMember<QString>(context(), "url_address", mUrlAddress);
//       SContext::syncMember(context(), "zone", mZone);          // nested Serializable
//       SContext::syncMember(context(), "rules", mRules);        // SmartList<RuleTaxItem>
//   }
//
// Stored forms
// - Plain member: <key val="text"/>. Reading takes the first child element named key; without
//   that element or without its "val" attribute the member keeps its value; an empty "val"
//   gives the type's empty value. Texts, as memberFromToString() makes and reads them:
//     QString      as is
//     bool         "true" / "false"; reading takes "true" or "1" (any case) as true, else false
//     int, qint64  decimal; a text that does not convert reads as 0
//     double       shortest text that reads back to the same value ("0.1", "1e+300", "nan")
//     enum         its integer value, as int
//     QByteArray   base64
//     QDate        "yyyy-MM-dd"; an invalid date is ""; an unreadable text gives the invalid date
//     QDateTime    local time "yyyy-MM-ddTHH:mm:ss" (no milliseconds, no zone); invalid is "";
//                  read back as local time; an unreadable text gives the invalid date-time
//     QColor       "#rrggbb", or "#aarrggbb" when not opaque (8 bits per channel); invalid is ""
//     QStringList  one text: "" for an empty list, otherwise "[" + entries joined by "," + "]"
//                  with every "," inside an entry written "&sep"; a text shorter than 3
//                  characters reads as an empty list
//     Serializable (inside a List) the record's toString() text
// - Nested Serializable: <key> holding the record's own member elements; without the element
//   the record keeps its values.
// - QList<T> (T a plain type, a Serializable value, or an owned Serializable pointer):
//   <key type="List[T]"><ITEM val="text"/>...</key>. Reading empties the list first (even when
//   the element is missing; owned pointers are deleted), then appends one entry per child
//   element of <key>, in document order, made from its "val".
// - SmartList<T>: <key type="SmartList[T*]"><ITEM class="class id">members</ITEM>...</key>.
//   Writing skips items that are not poly-use; reading empties the list first (even when the
//   element is missing), then re-creates each child element's item by its "class" through the
//   factories registered with Serializable::initClassId; an item that cannot be created, is
//   not poly-use or is not a T is dropped. Both log " <class> is not POLY_USE" (level 4).
//   The "type" attributes are informative and ignored on reading.

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <typeinfo>

class QDomElement;
class QXmlStreamWriter;
class Serializable;
class SmartListBase;
template <typename T> class SmartList;

class SContext
{
public:
    enum Mode { MODE_NONE, MODE_READ, MODE_WRITE };

    Mode mode() const { return mMode; }

    // Reads or writes one member by the context's mode; nothing in MODE_NONE.
    template <typename T>
    static void syncMember(SContext& context, const QString& key, T& member);

    // Member <-> text by the context's mode: MODE_READ sets member from text, MODE_WRITE sets
    // text from member, MODE_NONE does nothing.
    void memberFromToString(QString& member, QString& text) const;
    void memberFromToString(bool& member, QString& text) const;
    void memberFromToString(int& member, QString& text) const;
    void memberFromToString(qint64& member, QString& text) const;
    void memberFromToString(double& member, QString& text) const;
    void memberFromToString(QByteArray& member, QString& text) const;
    void memberFromToString(QDate& member, QString& text) const;
    void memberFromToString(QDateTime& member, QString& text) const;
    void memberFromToString(QColor& member, QString& text) const;
    void memberFromToString(QStringList& member, QString& text) const;
    void memberFromToString(Serializable& member, QString& text) const;

    // The text forms above, one direction at a time.
    static QString toText(const QString& value) { return value; }
    static QString toText(bool value);
    static QString toText(int value);
    static QString toText(qint64 value);
    static QString toText(double value);
    static QString toText(const QByteArray& value);
    static QString toText(const QDate& value);
    static QString toText(const QDateTime& value);
    static QString toText(const QColor& value);
    static QString toText(const QStringList& value);
    static void fromText(const QString& text, QString& value) { value = text; }
    static void fromText(const QString& text, bool& value);
    static void fromText(const QString& text, int& value);
    static void fromText(const QString& text, qint64& value);
    static void fromText(const QString& text, double& value);
    static void fromText(const QString& text, QByteArray& value);
    static void fromText(const QString& text, QDate& value);
    static void fromText(const QString& text, QDateTime& value);
    static void fromText(const QString& text, QColor& value);
    static void fromText(const QString& text, QStringList& value);

    // A new object of a registered class id, or null (Serializable::newInstance).
    static Serializable* newInstance(const QString& classId);

    // Readable name of a C++ type, as written in the "type" attributes.
    static QString typeName(const std::type_info& type);

    static const char* const ATTRIBUTE_VAL;
    static const char* const ATTRIBUTE_TYPE;
    static const char* const ATTRIBUTE_CLASS;
    static const char* const ELEMENT_ITEM;

private:
    friend class Serializable;

    template <typename T> struct IsQList : std::false_type { };
    template <typename T> struct IsQList<QList<T>> : std::true_type { };
    template <typename T> struct IsSmartList : std::false_type { };
    template <typename T> struct IsSmartList<SmartList<T>> : std::true_type { };

    template <typename T> void syncValue(const QString& key, T& member);
    template <typename T> void syncList(const QString& key, QList<T>& list);
    template <typename T> void listItemFromToString(T& item, QString& text);
    template <typename T> void listItemFromToString(T*& item, QString& text);

    bool readValueText(const QString& key, QString& text) const;
    void writeValueText(const QString& key, const QString& text);
    QStringList readListTexts(const QString& key) const;
    void writeListTexts(const QString& key, const QString& type, const QStringList& texts);
    void syncObject(const QString& key, Serializable& object);
    void syncSmartList(const QString& key, SmartListBase& list);

    Mode mMode = MODE_NONE;
    const QDomElement* mElement = nullptr;   // MODE_READ: the element holding the members
    QXmlStreamWriter* mWriter = nullptr;     // MODE_WRITE
};

template <typename T>
void SContext::syncMember(SContext& context, const QString& key, T& member)
{
    if (context.mMode == MODE_NONE)
        return;
    if constexpr (std::is_base_of_v<Serializable, T>)
        context.syncObject(key, member);
    else if constexpr (IsSmartList<T>::value)
        context.syncSmartList(key, member);
    else if constexpr (IsQList<T>::value)
        context.syncList(key, member);
    else if constexpr (std::is_enum_v<T>) {
        int value = static_cast<int>(member);
        context.syncValue(key, value);
        member = static_cast<T>(value);
    } else
        context.syncValue(key, member);
}

template <typename T>
void SContext::syncValue(const QString& key, T& member)
{
    QString text;
    if (mMode == MODE_READ) {
        if (readValueText(key, text))
            memberFromToString(member, text);
    } else if (mMode == MODE_WRITE) {
        memberFromToString(member, text);
        writeValueText(key, text);
    }
}

template <typename T>
void SContext::syncList(const QString& key, QList<T>& list)
{
    if (mMode == MODE_WRITE) {
        QStringList texts;
        for (T& item : list) {
            QString text;
            listItemFromToString(item, text);
            texts.append(text);
        }
        writeListTexts(key, QStringLiteral("List[") + typeName(typeid(T)) + QLatin1Char(']'), texts);
    } else if (mMode == MODE_READ) {
        if constexpr (std::is_pointer_v<T>) {
            for (T item : list)
                delete item;
        }
        list.clear();
        const QStringList texts = readListTexts(key);
        for (QString text : texts) {
            T item {};
            listItemFromToString(item, text);
            list.append(item);
        }
    }
}

template <typename T>
void SContext::listItemFromToString(T& item, QString& text)
{
    if constexpr (std::is_enum_v<T>) {
        int value = static_cast<int>(item);
        memberFromToString(value, text);
        item = static_cast<T>(value);
    } else if constexpr (std::is_base_of_v<Serializable, T>)
        memberFromToString(static_cast<Serializable&>(item), text);
    else
        memberFromToString(item, text);
}

// A list of record pointers owns them: reading makes each entry with new.
template <typename T>
void SContext::listItemFromToString(T*& item, QString& text)
{
    static_assert(std::is_base_of_v<Serializable, T>, "QList of pointers holds Serializable records");
    if (!item) {
        if (mMode != MODE_READ)
            return;
        item = new T();
    }
    memberFromToString(static_cast<Serializable&>(*item), text);
}
