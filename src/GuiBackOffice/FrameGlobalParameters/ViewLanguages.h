#pragma once
// The shop's languages as tiles, in their order: the first is the shop's default language, and
// moving a tile (drag, Ctrl+Up, Ctrl+Down) reorders them. Every change is stored at once.
//
// A language comes from the language chooser (LangChooserDialog), never twice. Removing a
// language removes its texts (names, descriptions... of every record in that language): the
// question says how many go, and the removal is one transaction. The last language can't be
// removed. A change the database refuses is said, and the tiles show what is stored. A language
// added without storefront texts (no message file of its own or of its base language) is said.
#include "MainItemDocView.h"

class ViewLanguages : public MainItemDocView
{
    Q_OBJECT
public:
    explicit ViewLanguages(QWidget* parent);

    MainIconItem* newInstanceOfMainItem() override;
    bool editItem(MainIconItem* item) override;
    bool confirmDeleteItems(const QList<MoveableIconItem*>& items) override;

    // The language codes of the tiles, in order.
    QStringList codes() const;
    // How many texts of each kind a language has: "12 products, 3 categories".
    static QString textsOfLanguage(const LocalSqlDatabase* database, long long langId);
    // The languages the storefront has texts in: those of the program's message files
    // ("messages_<language>.xml"), changed copies included.
    static QStringList storefrontTextLanguages();
    // Whether a shop language is written in one of `withTexts`, itself or its base language.
    static bool hasStorefrontTexts(const QString& code, const QStringList& withTexts);

public slots:
    // Runs the chooser and adds the language chosen; null when none was added.
    MainIconItem* addDocument() override;
    void addNewLanguage() { addDocument(); }

protected:
    void autoCommitFailed() override;
};
