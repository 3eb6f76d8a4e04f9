#pragma once
// Base of every settings record stored as XML. A subclass names its members in sync()
// (see SContext.h for the stored forms); the same sync() reads and writes.
//
// Document form: <Serializable class="class id"> holding the member elements; files carry an
// XML declaration and are indented, toString() gives the same element on one line. Reading
// accepts any root element and takes its child elements as the members.
//
// Reading (read, fromString) parses the whole text before touching the record: a malformed
// or truncated text returns false with errorString() set and leaves every member, nested
// records and lists included, as it was. So does a text over 32 MiB or with elements nested
// more than 256 levels deep: such a text is taken as damaged, never parsed. Writing (write, save) goes through QSaveFile: the
// file is replaced whole or not at all.
//
// Records that stand in a SmartList are created again by class id:
//
//   // header
//   static Serializable* newInstance();
//   static bool mClassCanBeDynamicalyLoaded;
//   // source
//   PERSIST_REGISTER_CLASS(RuleTaxItem, "RuleTaxItem");

#include "SContext.h"

#include <QString>

class QDomElement;
class QXmlStreamWriter;

class Serializable
{
public:
    using Factory = Serializable* (*)();

    // polyUse: what the base's isPolyUse() answers (may the record stand in a SmartList).
    explicit Serializable(bool polyUse = false);
    // Copies the base state (poly-use flag, file path); never the link to a SmartList.
    Serializable(const Serializable& other);
    Serializable& operator=(const Serializable& other);
    virtual ~Serializable();

    // Writes to path, or with an empty path to the file last read or written.
    virtual bool save(const QString& path = QString(), QString* error = nullptr);
    // Defaults: the C++ class name; classNameForInstMap() gives className().
    virtual QString className() const;
    virtual QString classNameForInstMap() const;
    virtual bool isPolyUse() const;
    virtual void sync();
    virtual const char* classNameLowLevel() const;
    // Base state and every member through the stored form; nothing when other is null or this.
    // An override that copies its members itself takes the base state with Serializable::operator=.
    virtual void copy(const Serializable* other);

    // False when the file is missing, unreadable or not well-formed XML; the record is then
    // unchanged. A missing file is still remembered for save("").
    bool read(const QString& path, QString* error = nullptr);
    // False when the record's text cannot be stored (characters XML cannot hold) or the file
    // cannot be replaced; an existing file is then left as it was.
    bool write(const QString& path, QString* error = nullptr);
    // rootName: the root element's name, "Serializable" when empty.
    QString toString(const QString& rootName = QString()) const;
    bool fromString(const QString& text, QString* error = nullptr);
    // Same class id and same stored form.
    bool equals(const Serializable* other) const;

    // Why the last read, write, save or fromString failed; empty after a success.
    QString errorString() const { return mError; }
    // The file last read or written (or asked for by a read of a missing file).
    QString filePath() const { return mFilePath; }

    SmartListBase* smartListParent() const { return mSmartListParent; }
    void clearSmartListParent() { mSmartListParent = nullptr; }

    // Registers a factory under a class id; false for an empty id, a null factory, or an id
    // already registered with another factory (the first one stays). Run before main.
    static bool initClassId(const QString& classId, Factory factory);
    static Serializable* newInstance(const QString& classId);

    static const char* const ROOT_ELEMENT;

protected:
    SContext& context() { return mContext; }

private:
    friend class SContext;
    friend class SmartListBase;

    // One sync() pass in the given mode; the context is restored afterwards.
    void readMembers(const QDomElement& element);
    void writeMembers(QXmlStreamWriter& writer) const;
    void syncPass(SContext::Mode mode, const QDomElement* element, QXmlStreamWriter* writer) const;
    void writeDocument(QXmlStreamWriter& writer, const QString& rootName) const;
    bool fail(const QString& reason, QString* error) const;
    bool succeed(QString* error) const;

    mutable SContext mContext;
    SmartListBase* mSmartListParent = nullptr;
    bool mPolyUse;
    QString mFilePath;
    mutable QString mError;
};

#define PERSIST_REGISTER_CLASS(ClassName, classId) \
    bool ClassName::mClassCanBeDynamicalyLoaded = \
        Serializable::initClassId(QStringLiteral(classId), &ClassName::newInstance)
