#pragma once
// The messages of one language: its code and its items (key, text, comment), in order. Stored
// as a Serializable (XML); the base message files of a program are such files, named
// "<prefix>_<language>.xml" (LocalizerToolWidget::listTranslationFiles).
//
// Keys are looked up exactly first, then without regard to case: item("cart") finds an item
// stored as "Cart" when there is no "cart".
//
//   MessagesLocalizerFile file;
//   file.setLang("de");
//   file.setTranslation("cart:title", "Warenkorb");
//   file.write(path);

#include "MessagesLocalizerItem.h"
#include "Serializable.h"
#include "SmartList.h"

#include <QStringList>

class MessagesLocalizerFile : public Serializable
{
public:
    MessagesLocalizerFile();

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString lang() const { return mLang; }
    void setLang(const QString& lang) { mLang = lang; }

    // Reads the file (Serializable::read); false, the file left as it was, when it can't.
    bool load(const QString& path, QString* error = nullptr) { return read(path, error); }

    const SmartList<MessagesLocalizerItem>& items() const { return mItems; }
    // The keys in item order.
    QStringList keys() const;
    int keyCount() const { return mItems.count(); }
    MessagesLocalizerItem* item(const QString& key) const;
    // The text of a key, empty when it has none.
    QString translation(const QString& key) const;
    // Sets the text of a key, adding it when new; an empty text removes the key.
    void setTranslation(const QString& key, const QString& translation, const QString& comment = QString());
    void removeKey(const QString& key);
    // Adds a key with no text yet (a message still to be translated); nothing when the file
    // holds the key already (exactly).
    void addItem(const QString& key);

private:
    QString mLang;
    SmartList<MessagesLocalizerItem> mItems;
};
