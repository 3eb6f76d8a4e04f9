#pragma once
#include <QString>

// Base of every schema object: a logical name.
class DescriptionSqlObject
{
public:
    explicit DescriptionSqlObject(const QString& name = QString()) : mName(name) {}
    virtual ~DescriptionSqlObject() = default;

    QString name() const { return mName; }
    virtual void freeSqlChildren() {}

protected:
    void setName(const QString& name) { mName = name; }

private:
    QString mName;
};
