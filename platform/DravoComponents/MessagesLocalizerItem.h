#pragma once
// One message of a message file (MessagesLocalizerFile): its key ("section:name"), its text in
// the file's language and a comment for translators.
//
// A comment may carry where PrestaShop keeps the same message, as a line
// "presta:<domain>|<text>" (e.g. "presta:Shop.Theme.Actions|Add to cart").

#include "Serializable.h"

#include <QString>

class MessagesLocalizerItem : public Serializable
{
public:
    MessagesLocalizerItem();
    MessagesLocalizerItem(const QString& key, const QString& translation, const QString& comment = QString());

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString key() const { return mKey; }
    void setKey(const QString& key) { mKey = key; }
    QString translation() const { return mTranslation; }
    void setTranslation(const QString& translation) { mTranslation = translation; }
    QString comment() const { return mComment; }
    void setComment(const QString& comment) { mComment = comment; }

    // The PrestaShop domain and text of the comment's "presta:" line; false (both left as
    // they were) when it has none with both parts.
    bool extractPrestaInfos(QString& domain, QString& text) const;

private:
    QString mKey;
    QString mTranslation;
    QString mComment;
};
