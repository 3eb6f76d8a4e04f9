#pragma once
// Owning list of Serializable records. The list deletes its records when it is cleared or
// destroyed, and each record knows the list holding it (Serializable::smartListParent()).
// Copying a list copies its records deeply: each one is created again from its class id
// (Serializable::newInstance on classNameForInstMap()) and filled by its copy(); a record whose
// class cannot be created is left out and logged " <class> is not POLY_USE" (level 4).

#include "Serializable.h"

#include <QList>

#include <algorithm>

class SmartListBase
{
public:
    virtual ~SmartListBase();

    virtual int count() const = 0;
    virtual Serializable* itemAt(int index) const = 0;
    // Deletes every record.
    virtual void clear() = 0;
    // Takes the record when it is of the list's type; false otherwise (the caller keeps it).
    virtual bool appendItem(Serializable* item) = 0;
    // Name of the record pointer type, as the stored "type" attribute shows it.
    virtual QString itemTypeName() const = 0;

protected:
    friend class Serializable;

    // Drops a record from the list without deleting it (it is being deleted or moved).
    virtual void forgetItem(Serializable* item) = 0;

    static void setParent(Serializable* item, SmartListBase* list);
    // Takes a record out of the list holding it, if any, without deleting it.
    static void detach(Serializable* item);
    // A new record of item's class id filled by its copy(); null (logged) when none can be made.
    static Serializable* cloneItem(const Serializable* item);
};

template <typename T>
class SmartList : public SmartListBase
{
public:
    using const_iterator = typename QList<T*>::const_iterator;

    SmartList() = default;
    SmartList(const SmartList& other) { appendCopiesOf(other); }
    SmartList(SmartList&& other) noexcept { takeFrom(other); }
    SmartList& operator=(const SmartList& other)
    {
        if (this != &other) {
            clear();
            appendCopiesOf(other);
        }
        return *this;
    }
    SmartList& operator=(SmartList&& other) noexcept
    {
        if (this != &other) {
            clear();
            takeFrom(other);
        }
        return *this;
    }
    ~SmartList() override { clear(); }

    int count() const override { return mItems.count(); }
    int size() const { return mItems.size(); }
    bool isEmpty() const { return mItems.isEmpty(); }
    T* at(int index) const { return mItems.at(index); }
    T* operator[](int index) const { return mItems.at(index); }
    T* first() const { return mItems.first(); }
    T* last() const { return mItems.last(); }
    int indexOf(const T* item) const { return mItems.indexOf(const_cast<T*>(item)); }
    bool contains(const T* item) const { return indexOf(item) >= 0; }
    const_iterator begin() const { return mItems.cbegin(); }
    const_iterator end() const { return mItems.cend(); }
    // The record pointers, still owned by the list (to sort or scan without reordering it).
    QList<T*> toList() const { return mItems; }

    // Takes ownership; a record held by another list leaves it first. Null is ignored.
    void append(T* item) { insert(mItems.count(), item); }
    void insert(int index, T* item)
    {
        if (!item)
            return;
        detach(item);
        mItems.insert(qBound(0, index, mItems.count()), item);
        setParent(item, this);
    }
    // Gives the record back to the caller.
    T* takeAt(int index)
    {
        T* item = mItems.takeAt(index);
        setParent(item, nullptr);
        return item;
    }
    void removeAt(int index) { delete takeAt(index); }
    bool removeOne(T* item)
    {
        const int index = indexOf(item);
        if (index < 0)
            return false;
        removeAt(index);
        return true;
    }
    void clear() override
    {
        const QList<T*> items = mItems;
        mItems.clear();
        for (T* item : items) {
            setParent(item, nullptr);
            delete item;
        }
    }
    template <typename LessThan>
    void sort(LessThan lessThan) { std::sort(mItems.begin(), mItems.end(), lessThan); }

    Serializable* itemAt(int index) const override { return mItems.at(index); }
    bool appendItem(Serializable* item) override
    {
        T* typed = dynamic_cast<T*>(item);
        if (!typed)
            return false;
        append(typed);
        return true;
    }
    QString itemTypeName() const override { return SContext::typeName(typeid(T*)); }

protected:
    // Called as the item is destroyed: compared as what it still is, never cast to T.
    void forgetItem(Serializable* item) override
    {
        mItems.erase(std::remove_if(mItems.begin(), mItems.end(), [item](T* kept) { return static_cast<Serializable*>(kept) == item; }),
                     mItems.end());
    }

private:
    void appendCopiesOf(const SmartList& other)
    {
        for (const T* source : other.mItems) {
            Serializable* clone = cloneItem(source);
            if (!clone)
                continue;
            if (!appendItem(clone))
                delete clone;
        }
    }
    void takeFrom(SmartList& other)
    {
        mItems = other.mItems;
        other.mItems.clear();
        for (T* item : mItems)
            setParent(item, this);
    }

    QList<T*> mItems;
};
