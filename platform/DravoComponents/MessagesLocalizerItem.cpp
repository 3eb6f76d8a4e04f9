/*
 * Holds one message as three strings, stores them through sync() and reads the PrestaShop
 * reference out of the comment when asked. That reference is parsed on each call and not kept, so
 * it follows any change of the comment.
 */
#include "MessagesLocalizerItem.h"

#include <QStringList>

namespace {
const char* const ITEM_CLASS = "MessagesLocalizerItem";
}

PERSIST_REGISTER_CLASS(MessagesLocalizerItem, "MessagesLocalizerItem");

MessagesLocalizerItem::MessagesLocalizerItem()
    : Serializable(false)
{
}

MessagesLocalizerItem::MessagesLocalizerItem(const QString& key, const QString& translation, const QString& comment)
    : Serializable(false), mKey(key), mTranslation(translation), mComment(comment)
{
}

Serializable* MessagesLocalizerItem::newInstance()
{
    return new MessagesLocalizerItem();
}

QString MessagesLocalizerItem::className() const
{
    return QLatin1String(ITEM_CLASS);
}

QString MessagesLocalizerItem::classNameForInstMap() const
{
    return QLatin1String(ITEM_CLASS);
}

const char* MessagesLocalizerItem::classNameLowLevel() const
{
    return ITEM_CLASS;
}

void MessagesLocalizerItem::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("key"), mKey);
    SContext::syncMember<QString>(context(), QStringLiteral("translation"), mTranslation);
    SContext::syncMember<QString>(context(), QStringLiteral("comment"), mComment);
}

// Copies member by member, so a new field has to be added here as well as in sync(). Null, an
// object of another class and the object itself are left to the base class.
void MessagesLocalizerItem::copy(const Serializable* other)
{
    const auto* source = dynamic_cast<const MessagesLocalizerItem*>(other);
    if (!source || source == this) {
        Serializable::copy(other);
        return;
    }
    Serializable::operator=(*source);
    mKey = source->mKey;
    mTranslation = source->mTranslation;
    mComment = source->mComment;
    clearSmartListParent();
}

// The first usable line wins; the prefix is matched with case, after blanks around the line are
// dropped. For "presta:Shop.Theme.Actions|Add to cart" the bar is at 18 in the rest, so the domain
// is its first 18 characters and the text starts at 19.
bool MessagesLocalizerItem::extractPrestaInfos(QString& domain, QString& text) const
{
    static const QString PREFIX = QStringLiteral("presta:");
    for (const QString& line : mComment.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(PREFIX))
            continue;
        const QString rest = trimmed.mid(PREFIX.size());
        const int bar = rest.indexOf(QLatin1Char('|'));
        // A bar at -1 (none) or 0 leaves no domain, and one at the end leaves no text: "Shop|" has
        // size 5 and its bar at 4. Such a line is skipped and the search goes on. Only the first
        // bar splits, so the text may contain others.
        if (bar <= 0 || bar == rest.size() - 1)
            continue;
        domain = rest.left(bar).trimmed();
        text = rest.mid(bar + 1).trimmed();
        return true;
    }
    return false;
}
