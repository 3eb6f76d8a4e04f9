#pragma once
#include <QMetaType>
#include <QString>

// Identity of a document: its type and the SQL id of its main row (-1 when not stored yet).
// Text form "type:sqlId" (e.g. "101:42") so it can cross threads and files as text.
class DocumentID
{
public:
    typedef int TypeDocument;

    DocumentID() = default;
    DocumentID(TypeDocument type, long long sqlId) : mType(type), mSqlId(sqlId) {}

    TypeDocument typeDocument() const { return mType; }
    TypeDocument type() const { return mType; }
    long long sqlId() const { return mSqlId; }
    void setSqlId(long long sqlId) { mSqlId = sqlId; }
    // A stored document of a known type.
    bool isValid() const { return mType >= 0 && mSqlId >= 0; }

    bool operator==(const DocumentID& other) const { return mType == other.mType && mSqlId == other.mSqlId; }
    bool operator!=(const DocumentID& other) const { return !(*this == other); }
    bool operator<(const DocumentID& other) const
    {
        return mType != other.mType ? mType < other.mType : mSqlId < other.mSqlId;
    }

    // "type:sqlId"; the argument is accepted for call compatibility and ignored.
    QString toString(const QString& unused = QString()) const;
    // Reads the text form; false (and this left unchanged) when it is not one.
    bool fromString(const QString& text);
    static DocumentID fromText(const QString& text);

private:
    TypeDocument mType = -1;
    long long mSqlId = -1;
};

uint qHash(const DocumentID& id, uint seed = 0);
Q_DECLARE_METATYPE(DocumentID)
