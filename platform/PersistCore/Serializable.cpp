/*
 * Turns a record into XML and back through one virtual sync(), which names the members while the
 * mode in mContext decides the direction. Loading checks the size and runs parseBounded() first,
 * and only then hands the root element to readMembers(); saving goes through writeDocument() into
 * a string or byte buffer. Both directions meet in syncPass(), which sets up the context around
 * sync(). A separate table of factories, keyed by class id, makes new records; no lock guards it,
 * so it has to be filled before main. The outcome of a load or save is kept in mError by fail()
 * and succeed().
 */
#include "Serializable.h"

#include "SmartList.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const char* const Serializable::ROOT_ELEMENT = "Serializable";

namespace {

// Filled by static initialisers before main, only read afterwards.
QHash<QString, Serializable::Factory>& factories()
{
    // Created on the first call, so a static initialiser in another source file can register its
    // class whichever file is initialised first.
    static QHash<QString, Serializable::Factory> registry;
    return registry;
}

QString parseError(const QString& source, const QString& message, int line, int column)
{
    return QStringLiteral("%1: not well-formed XML (%2, line %3, column %4)")
        .arg(source, message).arg(line).arg(column);
}

// The DOM parse recurses once per nesting level: a text nested tens of thousands of levels
// deep would overflow the stack. Records nest a few levels per list; these bounds leave room.
const int MAX_DEPTH = 256;
// 33,554,432 units: read() compares it with the bytes of the file, fromString() with the UTF-16
// code units of the text. A text of exactly this size still passes.
const qint64 MAX_SIZE = 32 * 1024 * 1024;

// Parses text into document once a stream pass (which keeps its own stack on the heap) has
// found it well-formed and within MAX_DEPTH.
template <typename Text>
bool parseBounded(const Text& text, QDomDocument& document, QString& message, int& line, int& column)
{
    QXmlStreamReader reader(text);
    // Counts the elements open at this point: the root makes it 1, so 256 nested elements pass and
    // the 257th is refused as it opens. Siblings do not add up, since each end tag takes one off.
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement && ++depth > MAX_DEPTH) {
            message = QStringLiteral("elements nested more than %1 levels deep").arg(MAX_DEPTH);
            line = int(reader.lineNumber());
            column = int(reader.columnNumber());
            return false;
        }
    }
    // atEnd() is also true once the reader has met an error, so leaving the loop does not yet mean
    // that the text was complete.
    if (reader.hasError()) {
        message = reader.errorString();
        line = int(reader.lineNumber());
        column = int(reader.columnNumber());
        return false;
    }
    return document.setContent(text, &message, &line, &column);
}

QString tooLarge(const QString& source)
{
    return QStringLiteral("%1: too large (over %2 characters)").arg(source).arg(MAX_SIZE);
}

} // namespace

Serializable::Serializable(bool polyUse)
    : mPolyUse(polyUse)
{
}

Serializable::Serializable(const Serializable& other)
    : mPolyUse(other.mPolyUse)
    , mFilePath(other.mFilePath)
{
}

Serializable& Serializable::operator=(const Serializable& other)
{
    mPolyUse = other.mPolyUse;
    mFilePath = other.mFilePath;
    return *this;
}

Serializable::~Serializable()
{
    // Deleted from outside its list: the list must not keep (and later delete) it.
    SmartListBase::detach(this);
}

bool Serializable::save(const QString& path, QString* error)
{
    const QString target = path.isEmpty() ? mFilePath : path;
    if (target.isEmpty())
        return fail(QStringLiteral("no file to save to"), error);
    return write(target, error);
}

QString Serializable::className() const
{
    // typeid looks at the dynamic type, so a subclass gets its own name without an override.
    return SContext::typeName(typeid(*this));
}

QString Serializable::classNameForInstMap() const
{
    return className();
}

bool Serializable::isPolyUse() const
{
    return mPolyUse;
}

void Serializable::sync()
{
}

// The returned pointer must outlive the call, so the text lives in a static table whose entries
// are never removed or changed. The mutex covers lookup and insertion, since several threads may
// ask at once.
const char* Serializable::classNameLowLevel() const
{
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> names;
    const QByteArray mangled(typeid(*this).name());
    QMutexLocker locker(&mutex);
    auto it = names.find(mangled);
    if (it == names.end())
        it = names.insert(mangled, SContext::typeName(typeid(*this)).toLatin1());
    return it->constData();
}

void Serializable::copy(const Serializable* other)
{
    if (!other || other == this)
        return;
    Serializable::operator=(*other);
    // Members travel as text, so the copy holds what the stored form keeps: a date-time of
    // 10:15:30.250 arrives as 10:15:30.
    QDomDocument document;
    if (document.setContent(other->toString()))
        readMembers(document.documentElement());
}

bool Serializable::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists()) {
        // Nothing to lose there: save("") may create it.
        mFilePath = path;
        return fail(QStringLiteral("%1: file not found").arg(path), error);
    }
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()), error);
    if (file.size() > MAX_SIZE)
        return fail(tooLarge(path), error);
    const QByteArray data = file.readAll();
    // readAll() returns what it got before a failure, so only error() tells a partial read from a
    // complete one.
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()), error);

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!parseBounded(data, document, message, line, column))
        return fail(parseError(path, message, line, column), error);
    readMembers(document.documentElement());
    mFilePath = path;
    return succeed(error);
}

bool Serializable::write(const QString& path, QString* error)
{
    // The whole document is built in memory first: a record that cannot be stored is refused
    // before the target file is touched.
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writeDocument(writer, QString());
    writer.writeEndDocument();
    // The writer drops characters XML cannot hold; such a file would not read back the same.
    if (writer.hasError())
        return fail(QStringLiteral("%1: the record holds text that XML cannot store").arg(path), error);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()), error);
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(QStringLiteral("%1: %2").arg(path, reason), error);
    }
    if (!file.commit())
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()), error);
    mFilePath = path;
    return succeed(error);
}

QString Serializable::toString(const QString& rootName) const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writeDocument(writer, rootName);
    return text;
}

bool Serializable::fromString(const QString& text, QString* error)
{
    if (text.size() > MAX_SIZE)
        return fail(tooLarge(QStringLiteral("text")), error);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!parseBounded(text, document, message, line, column))
        return fail(parseError(QStringLiteral("text"), message, line, column), error);
    readMembers(document.documentElement());
    return succeed(error);
}

bool Serializable::equals(const Serializable* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // The id comparison comes first and spares both serialisations when it fails. The base's file
    // path and poly-use flag are not compared.
    return classNameForInstMap() == other->classNameForInstMap() && toString() == other->toString();
}

bool Serializable::initClassId(const QString& classId, Factory factory)
{
    if (classId.isEmpty() || !factory)
        return false;
    QHash<QString, Factory>& registry = factories();
    const auto it = registry.constFind(classId);
    if (it != registry.constEnd())
        return it.value() == factory;
    registry.insert(classId, factory);
    return true;
}

Serializable* Serializable::newInstance(const QString& classId)
{
    const Factory factory = factories().value(classId);
    // An unknown id gives the default of value(), a null pointer. A record that is made belongs to
    // the caller.
    return factory ? factory() : nullptr;
}

void Serializable::readMembers(const QDomElement& element)
{
    syncPass(SContext::MODE_READ, &element, nullptr);
}

void Serializable::writeMembers(QXmlStreamWriter& writer) const
{
    syncPass(SContext::MODE_WRITE, nullptr, &writer);
}

void Serializable::syncPass(SContext::Mode mode, const QDomElement* element, QXmlStreamWriter* writer) const
{
    // Saved because a sync() may start another pass on the same record, such as toString(); the
    // outer pass then goes on with its own mode. Restoring also leaves no pointer to the caller's
    // element or writer behind.
    const SContext saved = mContext;
    mContext = SContext();
    mContext.mMode = mode;
    mContext.mElement = element;
    mContext.mWriter = writer;
    // Writing only reads the members; sync() is shared with reading, hence not const.
    const_cast<Serializable*>(this)->sync();
    mContext = saved;
}

void Serializable::writeDocument(QXmlStreamWriter& writer, const QString& rootName) const
{
    writer.writeStartElement(rootName.isEmpty() ? QString::fromLatin1(ROOT_ELEMENT) : rootName);
    // Attributes can only be written while the start tag is still open, so this comes before the
    // members.
    writer.writeAttribute(QLatin1String(SContext::ATTRIBUTE_CLASS), classNameForInstMap());
    writeMembers(writer);
    writer.writeEndElement();
}

bool Serializable::fail(const QString& reason, QString* error) const
{
    mError = reason;
    if (error)
        *error = reason;
    return false;
}

bool Serializable::succeed(QString* error) const
{
    mError.clear();
    if (error)
        error->clear();
    return true;
}
