/*
 * Moves values between class members and XML, in the direction given by mMode. Simple values pass
 * through the paired toText and fromText conversions and sit in the "val" attribute of an element
 * named by the key, while text lists hold one ITEM child per entry. Nested objects fill or read
 * their own element through writeMembers and readMembers. Writing is a stream into mWriter, so
 * each element must be closed in order; reading looks up children of mElement by name.
 */
#include "SContext.h"

#include "LogUtils.h"
#include "Serializable.h"
#include "SmartList.h"

#include <QDomElement>
#include <QLocale>
#include <QXmlStreamWriter>

#include <cxxabi.h>
#include <cstdlib>

// These names are part of the stored format: after a change, data written earlier would no longer
// be found.
const char* const SContext::ATTRIBUTE_VAL = "val";
const char* const SContext::ATTRIBUTE_TYPE = "type";
const char* const SContext::ATTRIBUTE_CLASS = "class";
const char* const SContext::ELEMENT_ITEM = "ITEM";

namespace {

// The separator inside an entry is replaced before joining, so "a,b" is stored as "a&sepb" and
// stays one entry.
const QString LIST_SEPARATOR = QStringLiteral(",");
const QString LIST_SEPARATOR_ESCAPED = QStringLiteral("&sep");

void logNotPolyUse(const QString& className)
{
    LOG_STREAM(LogUtils::LevelAnomaly) << QStringLiteral(" %1 is not POLY_USE").arg(className);
}

} // namespace

// ---- member <-> text by mode ----

#define TM_MEMBER_FROM_TO_STRING(Type)                                  \
    void SContext::memberFromToString(Type& member, QString& text) const \
    {                                                                   \
        if (mMode == MODE_READ)                                         \
            fromText(text, member);                                     \
        else if (mMode == MODE_WRITE)                                   \
            text = toText(member);                                      \
    }

// Each line defines one overload. Reading changes only the member and writing changes only the
// text; in another mode both stay as they are.
TM_MEMBER_FROM_TO_STRING(QString)
TM_MEMBER_FROM_TO_STRING(bool)
TM_MEMBER_FROM_TO_STRING(int)
TM_MEMBER_FROM_TO_STRING(qint64)
TM_MEMBER_FROM_TO_STRING(double)
TM_MEMBER_FROM_TO_STRING(QByteArray)
TM_MEMBER_FROM_TO_STRING(QDate)
TM_MEMBER_FROM_TO_STRING(QDateTime)
TM_MEMBER_FROM_TO_STRING(QColor)
TM_MEMBER_FROM_TO_STRING(QStringList)

#undef TM_MEMBER_FROM_TO_STRING

void SContext::memberFromToString(Serializable& member, QString& text) const
{
    if (mMode == MODE_READ)
        member.fromString(text);
    else if (mMode == MODE_WRITE)
        text = member.toString();
}

// ---- text forms ----

QString SContext::toText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Accepts "true" in any case and "1", with spaces around them ignored; other text, empty included,
// gives false.
void SContext::fromText(const QString& text, bool& value)
{
    const QString trimmed = text.trimmed();
    value = trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("1");
}

QString SContext::toText(int value)
{
    return QString::number(value);
}

// Text that is not a whole number in the range of int gives 0: "", "12.5" and "3000000000" all do,
// though the qint64 overload reads the last one.
void SContext::fromText(const QString& text, int& value)
{
    bool ok = false;
    const int converted = text.trimmed().toInt(&ok);
    value = ok ? converted : 0;
}

QString SContext::toText(qint64 value)
{
    return QString::number(value);
}

void SContext::fromText(const QString& text, qint64& value)
{
    bool ok = false;
    const qint64 converted = text.trimmed().toLongLong(&ok);
    value = ok ? converted : 0;
}

QString SContext::toText(double value)
{
    // Writes the fewest digits that read back as the same double, so 0.1 becomes "0.1".
    // QString::number ignores the user's locale, which keeps the decimal point the same on every
    // machine.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void SContext::fromText(const QString& text, double& value)
{
    bool ok = false;
    const double converted = text.trimmed().toDouble(&ok);
    value = ok ? converted : 0.0;
}

QString SContext::toText(const QByteArray& value)
{
    // Base64 is plain ASCII, so Latin-1 loses nothing and bytes that XML cannot hold, such as
    // zero, survive.
    return QString::fromLatin1(value.toBase64());
}

void SContext::fromText(const QString& text, QByteArray& value)
{
    value = QByteArray::fromBase64(text.toLatin1());
}

QString SContext::toText(const QDate& value)
{
    // An invalid date becomes empty text, which fromText turns back into an invalid date.
    return value.isValid() ? value.toString(Qt::ISODate) : QString();
}

void SContext::fromText(const QString& text, QDate& value)
{
    value = QDate::fromString(text.trimmed(), Qt::ISODate);
}

QString SContext::toText(const QDateTime& value)
{
    // Local time keeps the instant of a UTC or offset value, since the text has no zone.
    return value.isValid() ? value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) : QString();
}

// Text without a zone is read as local time, matching what toText writes. Seconds are the finest
// unit written, so 12:30:05.250 comes back as 12:30:05.
void SContext::fromText(const QString& text, QDateTime& value)
{
    value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
}

QString SContext::toText(const QColor& value)
{
    if (!value.isValid())
        return QString();
    // Alpha is written only when needed, and comes first: opaque orange is "#ff8000", the same
    // colour at alpha 128 is "#80ff8000".
    return value.name(value.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

void SContext::fromText(const QString& text, QColor& value)
{
    const QString trimmed = text.trimmed();
    value = trimmed.isEmpty() ? QColor() : QColor(trimmed);
}

// The entries "a" and "b,c" give "[a,b&sepc]"; an empty list gives empty text without brackets.
QString SContext::toText(const QStringList& value)
{
    if (value.isEmpty())
        return QString();
    QStringList entries;
    entries.reserve(value.size());
    for (QString entry : value)
        entries.append(entry.replace(LIST_SEPARATOR, LIST_SEPARATOR_ESCAPED));
    return QLatin1Char('[') + entries.join(LIST_SEPARATOR) + QLatin1Char(']');
}

void SContext::fromText(const QString& text, QStringList& value)
{
    value.clear();
    // Fewer than three characters leave nothing between the brackets, so "" and "[]" both give an
    // empty list.
    if (text.size() < 3)
        return;
    // The first and last characters are dropped by position. Empty parts are kept, so "[a,,b]"
    // gives three entries.
    const QStringList parts = text.mid(1, text.size() - 2).split(LIST_SEPARATOR, Qt::KeepEmptyParts);
    // The separator is restored after the split; done earlier, it would cut an entry in two.
    for (QString part : parts)
        value.append(part.replace(LIST_SEPARATOR_ESCAPED, LIST_SEPARATOR));
}

// ---- classes ----

Serializable* SContext::newInstance(const QString& classId)
{
    return Serializable::newInstance(classId);
}

QString SContext::typeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free below. On failure the raw
    // type name is used, and freeing a null pointer does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

// ---- element access ----

bool SContext::readValueText(const QString& key, QString& text) const
{
    if (!mElement)
        return false;
    const QDomElement element = mElement->firstChildElement(key);
    // A missing element or attribute returns false and leaves text untouched, while an empty "val"
    // counts as found and returns true.
    if (element.isNull() || !element.hasAttribute(QLatin1String(ATTRIBUTE_VAL)))
        return false;
    text = element.attribute(QLatin1String(ATTRIBUTE_VAL));
    return true;
}

void SContext::writeValueText(const QString& key, const QString& text)
{
    mWriter->writeStartElement(key);
    mWriter->writeAttribute(QLatin1String(ATTRIBUTE_VAL), text);
    mWriter->writeEndElement();
}

QStringList SContext::readListTexts(const QString& key) const
{
    QStringList texts;
    if (!mElement)
        return texts;
    const QDomElement list = mElement->firstChildElement(key);
    // A missing list gives a null element without children, so the result is empty. Child tag
    // names are not checked, and an item without "val" adds an empty text.
    for (QDomElement item = list.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        texts.append(item.attribute(QLatin1String(ATTRIBUTE_VAL)));
    return texts;
}

void SContext::writeListTexts(const QString& key, const QString& type, const QStringList& texts)
{
    mWriter->writeStartElement(key);
    // The type is written for information about the list; readListTexts does not look at it.
    mWriter->writeAttribute(QLatin1String(ATTRIBUTE_TYPE), type);
    for (const QString& text : texts) {
        mWriter->writeStartElement(QLatin1String(ELEMENT_ITEM));
        mWriter->writeAttribute(QLatin1String(ATTRIBUTE_VAL), text);
        mWriter->writeEndElement();
    }
    mWriter->writeEndElement();
}

void SContext::syncObject(const QString& key, Serializable& object)
{
    if (mMode == MODE_WRITE) {
        mWriter->writeStartElement(key);
        object.writeMembers(*mWriter);
        mWriter->writeEndElement();
    } else if (mMode == MODE_READ && mElement) {
        // The object is filled in place, and without an element for the key it keeps its current
        // values.
        const QDomElement element = mElement->firstChildElement(key);
        if (!element.isNull())
            object.readMembers(element);
    }
}

void SContext::syncSmartList(const QString& key, SmartListBase& list)
{
    if (mMode == MODE_WRITE) {
        mWriter->writeStartElement(key);
        mWriter->writeAttribute(QLatin1String(ATTRIBUTE_TYPE),
                                QStringLiteral("SmartList[") + list.itemTypeName() + QLatin1Char(']'));
        for (int i = 0; i < list.count(); ++i) {
            const Serializable* item = list.itemAt(i);
            // Null entries leave no trace, so positions can shift: A, null, B is stored as two
            // items.
            if (!item)
                continue;
            // Reading refuses such items too, so they are logged and left out instead of being
            // stored.
            if (!item->isPolyUse()) {
                logNotPolyUse(item->className());
                continue;
            }
            mWriter->writeStartElement(QLatin1String(ELEMENT_ITEM));
            // Reading passes this name to newInstance to build the right class. It must be written
            // before the members, because the stream writer takes attributes only directly after
            // the start of an element.
            mWriter->writeAttribute(QLatin1String(ATTRIBUTE_CLASS), item->classNameForInstMap());
            item->writeMembers(*mWriter);
            mWriter->writeEndElement();
        }
        mWriter->writeEndElement();
    } else if (mMode == MODE_READ) {
        // Cleared before the lookup, so a missing element leaves an empty list, unlike syncObject,
        // which keeps the old values.
        list.clear();
        if (!mElement)
            return;
        const QDomElement element = mElement->firstChildElement(key);
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString classId = child.attribute(QLatin1String(ATTRIBUTE_CLASS));
            Serializable* item = Serializable::newInstance(classId);
            // A null item means that no object could be made for the class name; the delete is
            // then harmless and reading goes on with the next child.
            if (!item || !item->isPolyUse()) {
                logNotPolyUse(classId);
                delete item;
                continue;
            }
            item->readMembers(child);
            // A refused item still belongs to this method and must be deleted here; an accepted
            // one is left to the list.
            if (!list.appendItem(item)) {
                logNotPolyUse(classId);
                delete item;
            }
        }
    }
}
