/*
 * Holds the messages of one language as an ordered list of items and finds, changes or removes
 * them by key. sync() ties the language and the items to their stored names, and the other methods
 * work on mItems in memory. Reading a text ignores case as a last resort, while changing, adding
 * and removing need the exact key.
 */
#include "MessagesLocalizerFile.h"

namespace {
const char* const FILE_CLASS = "MessagesLocalizerFile";
}

PERSIST_REGISTER_CLASS(MessagesLocalizerFile, "MessagesLocalizerFile");

MessagesLocalizerFile::MessagesLocalizerFile()
    : Serializable(false)
{
}

Serializable* MessagesLocalizerFile::newInstance()
{
    return new MessagesLocalizerFile();
}

QString MessagesLocalizerFile::className() const
{
    return QLatin1String(FILE_CLASS);
}

QString MessagesLocalizerFile::classNameForInstMap() const
{
    return QLatin1String(FILE_CLASS);
}

const char* MessagesLocalizerFile::classNameLowLevel() const
{
    return FILE_CLASS;
}

// These names identify the members in stored files; a renamed one would no longer match the files
// already written.
void MessagesLocalizerFile::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("lang"), mLang);
    SContext::syncMember(context(), QStringLiteral("items"), mItems);
}

// Null, an object of another class and the object itself are left to the base class. Only a
// different file of this class is assigned as a whole.
void MessagesLocalizerFile::copy(const Serializable* other)
{
    const auto* source = dynamic_cast<const MessagesLocalizerFile*>(other);
    if (!source || source == this) {
        Serializable::copy(other);
        return;
    }
    *this = *source;
    clearSmartListParent();
}

QStringList MessagesLocalizerFile::keys() const
{
    QStringList keys;
    for (const MessagesLocalizerItem* item : mItems)
        keys << item->key();
    return keys;
}

// Two passes, so that an exact match wins wherever it stands: with "Cart" stored before "cart",
// item("cart") gives the second and item("CART") the first.
MessagesLocalizerItem* MessagesLocalizerFile::item(const QString& key) const
{
    for (MessagesLocalizerItem* item : mItems) {
        if (item->key() == key)
            return item;
    }
    for (MessagesLocalizerItem* item : mItems) {
        if (item->key().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

QString MessagesLocalizerFile::translation(const QString& key) const
{
    const MessagesLocalizerItem* found = item(key);
    return found ? found->translation() : QString();
}

// Looks for the exact key, unlike item(): setting "cart" beside a stored "Cart" appends a second
// item. The comment is used only for a new item; an existing one keeps its own.
void MessagesLocalizerFile::setTranslation(const QString& key, const QString& translation, const QString& comment)
{
    if (translation.isEmpty()) {
        removeKey(key);
        return;
    }
    for (MessagesLocalizerItem* item : mItems) {
        if (item->key() == key) {
            item->setTranslation(translation);
            return;
        }
    }
    mItems.append(new MessagesLocalizerItem(key, translation, comment));
}

void MessagesLocalizerFile::removeKey(const QString& key)
{
    // Removes every item with the key. Going backwards keeps the indexes still to be visited valid
    // after a removal.
    for (int index = mItems.count() - 1; index >= 0; --index) {
        if (mItems.at(index)->key() == key)
            mItems.removeAt(index);
    }
}

void MessagesLocalizerFile::addItem(const QString& key)
{
    // Creates an item with an empty text, which setTranslation() can't do, since an empty text
    // removes the key there.
    if (!keys().contains(key))
        mItems.append(new MessagesLocalizerItem(key, QString()));
}
