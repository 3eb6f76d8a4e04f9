// The message tools' data: message files and their stored form, the base files of a tool (the
// writable copy winning, what each mode writes), the keys found in web-app sources, and the
// language and currency choosers over the system's ISO and CLDR data.
#include "TestRegistry.h"
#include "TestFiles.h"

#include "CurrencyChooserDialog.h"
#include "DataLocalizer.h"
#include "LangChooserDialog.h"
#include "LangParser.h"
#include "LocaleCatalog.h"
#include "MessagesLocalizerFile.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each item is key, text and an optional comment. value() gives an empty string past the end of a
// list, so two-part items need no filler.
void writeLocalizerFile(const QString& path, const QString& lang, const QList<QStringList>& items)
{
    MessagesLocalizerFile file;
    file.setLang(lang);
    for (const QStringList& item : items)
        file.setTranslation(item.value(0), item.value(1), item.value(2));
    QVERIFY(file.write(path));
}

// Reads the codes from the user data and not from the visible labels. Rows hidden by a filter are
// included.
QStringList listedCodes(const QListWidget* list)
{
    QStringList codes;
    for (int row = 0; row < list->count(); ++row)
        codes << list->item(row)->data(Qt::UserRole).toString();
    return codes;
}

} // namespace

class TstMessageLocalizer : public QObject
{
    Q_OBJECT
private slots:
    void messageFileRoundTripAndLookups();
    void langFromFilename_data();
    void langFromFilename();
    void baseFilesAndWhatEachModeWrites();
    void parsedKeys_data();
    void parsedKeys();
    void catalogFromTheSystemData();
    void choosersExcludeOrPreselect();
};

void TstMessageLocalizer::messageFileRoundTripAndLookups()
{
    MessagesLocalizerFile file;
    file.setLang(QStringLiteral("fr"));
    // Quotes, angle brackets, an ampersand and a line break would all spoil the XML or get lost if
    // the stored form did not escape them.
    file.setTranslation(QStringLiteral("Cart:Title"), QStringLiteral("Panier \"<&>\"\nligne 2"), QStringLiteral("presta:A.B|Cart"));
    file.setTranslation(QStringLiteral("cart:empty"), QStringLiteral("Vide"));
    file.setTranslation(QStringLiteral("gone"), QStringLiteral("x"));
    // Setting an empty text removes the entry, which is why "gone" is missing from the keys below.
    file.setTranslation(QStringLiteral("gone"), QString());
    QCOMPARE(file.keys(), (QStringList{QStringLiteral("Cart:Title"), QStringLiteral("cart:empty")}));

    MessagesLocalizerFile read;
    QVERIFY(read.fromString(file.toString()));
    QCOMPARE(read.lang(), QStringLiteral("fr"));
    QCOMPARE(read.keyCount(), 2);
    // Exact first, then any case.
    QCOMPARE(read.translation(QStringLiteral("cart:title")), QStringLiteral("Panier \"<&>\"\nligne 2"));
    QVERIFY(!read.item(QStringLiteral("cart:none")));
    QString domain;
    QString text;
    // The comment "presta:A.B|Cart" is split at the bar into the domain "A.B" and the text "Cart".
    // An entry without such a comment returns false, as checked below.
    QVERIFY(read.item(QStringLiteral("Cart:Title"))->extractPrestaInfos(domain, text));
    QCOMPARE(domain + QLatin1Char('|') + text, QStringLiteral("A.B|Cart"));
    QVERIFY(!read.item(QStringLiteral("cart:empty"))->extractPrestaInfos(domain, text));

    // A copy owns its items.
    MessagesLocalizerFile copy = read;
    copy.setTranslation(QStringLiteral("cart:empty"), QStringLiteral("Changed"));
    QCOMPARE(read.translation(QStringLiteral("cart:empty")), QStringLiteral("Vide"));
}

void TstMessageLocalizer::langFromFilename_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("lang");
    QTest::newRow("two letters") << "/x/messages_fr.xml" << "fr";
    QTest::newRow("region") << "messages_pt-br.xml" << "pt-br";
    QTest::newRow("three letters") << "shop_messages_ast.xml" << "ast";
    // An empty result means that no language was recognised. Upper case is refused, not converted
    // to lower case.
    QTest::newRow("upper case") << "messages_FR.xml" << "";
    QTest::newRow("digit") << "messages_e1.xml" << "";
    QTest::newRow("not xml") << "messages_fr.txt" << "";
    QTest::newRow("no separator") << "messages.xml" << "";
}

void TstMessageLocalizer::langFromFilename()
{
    QFETCH(QString, path);
    // QTEST compares the result with the "lang" column of the current row, so that column needs no
    // QFETCH.
    QTEST(DataLocalizer::langFromFilename(path), "lang");
}

void TstMessageLocalizer::baseFilesAndWhatEachModeWrites()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString builtIn = dir.filePath(QStringLiteral("builtin/"));
    const QString writable = dir.filePath(QStringLiteral("writable/"));
    QVERIFY(QDir().mkpath(builtIn) && QDir().mkpath(writable));
    writeLocalizerFile(builtIn + QStringLiteral("msg_en.xml"), QStringLiteral("en"),
                       {{"a:one", "One", "note"}, {"a:two", "Two"}, {"hidden:key", "H"}});
    writeLocalizerFile(builtIn + QStringLiteral("msg_fr.xml"), QStringLiteral("fr"), {{"a:one", "Un"}});
    // French exists in both folders with different texts for "a:one", so the text read back shows
    // which file was used.
    writeLocalizerFile(writable + QStringLiteral("msg_fr.xml"), QStringLiteral("fr"), {{"a:one", "Un (copie)"}, {"a:two", "Deux"}});
    const LocalizerToolInput input{builtIn, QStringLiteral("msg"), writable};

    DataLocalizer application(DataLocalizer::MODE_APPLICATION, input);
    // The keys passed here are left out of the tool: "hidden:key" is in the English file but not
    // in keys().
    QVERIFY(application.loadBase({QStringLiteral("hidden:key")}));
    QCOMPARE(application.keys(), (QStringList{QStringLiteral("a:one"), QStringLiteral("a:two")}));
    QCOMPARE(application.langs(), (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
    // "fr-fr" has no file of its own and is answered from "fr"; the text is the one from the
    // writable folder.
    QCOMPARE(application.baseText(QStringLiteral("fr-fr"), QStringLiteral("a:one")), QStringLiteral("Un (copie)"));
    QCOMPARE(application.comment(QStringLiteral("a:one")), QStringLiteral("note"));
    application.addLang(QStringLiteral("de"));
    application.setEditedText(QStringLiteral("de"), QStringLiteral("a:one"), QStringLiteral("Eins"));
    application.setEditedText(QStringLiteral("fr"), QStringLiteral("a:two"), QStringLiteral("Deux!"));
    // An empty text takes back the edit made on the line before, so the base text "Deux" still
    // stands. French nevertheless keeps its place among the customised languages checked next.
    application.setEditedText(QStringLiteral("fr"), QStringLiteral("a:two"), QString());
    // The languages given (the shop's) and the customised ones; no base-only language.
    QCOMPARE(application.langs(), (QStringList{QStringLiteral("de"), QStringLiteral("fr")}));
    QCOMPARE(application.allCustomizedLocalizerd().size(), 2);
    QCOMPARE(application.customText(QStringLiteral("de"), QStringLiteral("a:one")), QStringLiteral("Eins"));
    QCOMPARE(application.baseText(QStringLiteral("fr"), QStringLiteral("a:two")), QStringLiteral("Deux"));
    const QByteArray writableBefore = readFile(writable + QStringLiteral("msg_fr.xml"));
    // In application mode saving the base succeeds without writing: no file is added for the
    // edits, and the bytes of the existing one stay the same.
    QVERIFY(application.saveBase());
    QCOMPARE(QDir(writable).entryList(QDir::Files), QStringList{QStringLiteral("msg_fr.xml")});
    QCOMPARE(readFile(writable + QStringLiteral("msg_fr.xml")), writableBefore);

    // Administration: the changed base file, and it alone, goes to the writable folder.
    DataLocalizer admin(DataLocalizer::MODE_ADMIN, input);
    QVERIFY(admin.loadBase({}));
    // In administration mode an edit changes the base text itself, unlike the customised texts
    // above, which leave the base alone.
    admin.setEditedText(QStringLiteral("en"), QStringLiteral("a:two"), QStringLiteral("Two!"));
    QVERIFY(admin.saveBase());
    QCOMPARE(QDir(writable).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("msg_en.xml"), QStringLiteral("msg_fr.xml")}));
    DataLocalizer reread(DataLocalizer::MODE_ADMIN, input);
    QVERIFY(reread.loadBase({}));
    QCOMPARE(reread.baseText(QStringLiteral("en"), QStringLiteral("a:two")), QStringLiteral("Two!"));
    // The comment belongs to an entry that was not edited. Finding it again shows that the
    // writable copy holds the whole base file and not just the changed entry, which matters
    // because that copy now hides the built-in one.
    QCOMPARE(reread.comment(QStringLiteral("a:one")), QStringLiteral("note"));
    QCOMPARE(readFile(builtIn + QStringLiteral("msg_en.xml")).contains("Two!"), false);
}

void TstMessageLocalizer::parsedKeys_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("keys");
    // Both a plain call and a method call count, with single or double quotes, and the keys come
    // in the order of the source.
    QTest::newRow("php calls") << "<?php echo tr('cart:title'); echo $this->tr(\"cart:empty\");" << QStringList{"cart:title", "cart:empty"};
    // Escapes are undone, so the key is the text the program would pass at run time; spaces inside
    // the parentheses do not matter.
    QTest::newRow("twig and escapes") << "{{ __t('it\\'s') }} {{ tr( \"say \\\"hi\\\"\" ) }}" << QStringList{"it's", "say \"hi\""};
    // In turn: a longer name that ends in "tr", a variable used as a function, an argument that is
    // not a literal, and an empty key.
    QTest::newRow("not calls") << "retr('a'); $tr('b'); tr($key); tr('')" << QStringList{};
}

void TstMessageLocalizer::parsedKeys()
{
    QFETCH(QString, source);
    QFETCH(QStringList, keys);
    QStringList found;
    for (const ItemLocalizable& item : LangParser::parseText(source, QStringLiteral("f.php")))
        found << item.key();
    QCOMPARE(found, keys);
}

void TstMessageLocalizer::catalogFromTheSystemData()
{
    // A lower bound, since the number of languages depends on the data installed on the system.
    QVERIFY(LocaleCatalog::languages().size() > 150);
    // Codes are matched in any case, and a region is ignored when the name is looked up: "fr-fr"
    // gives plain "French".
    QCOMPARE(LocaleCatalog::languageName(QStringLiteral("DE")), QStringLiteral("German"));
    QCOMPARE(LocaleCatalog::languageName(QStringLiteral("fr-fr")), QStringLiteral("French"));
    QCOMPARE(LangChooserDialog::languageLabel(QStringLiteral("de")), QStringLiteral("German (Deutsch)"));
    // The language's own name is added in brackets when it differs from the English one, so
    // English stands alone.
    QCOMPARE(LangChooserDialog::languageLabel(QStringLiteral("en")), QStringLiteral("English"));

    const QList<LocaleCatalog::Currency> currencies = LocaleCatalog::currencies();
    QVERIFY(currencies.size() > 120);
    QCOMPARE(LocaleCatalog::currency(QStringLiteral("eur")).symbol, QStringLiteral("€"));
    QCOMPARE(LocaleCatalog::currency(QStringLiteral("EUR")).name, QStringLiteral("Euro"));
    QCOMPARE(LocaleCatalog::currency(QStringLiteral("JPY")).symbol, QStringLiteral("¥"));
    // Funds, metals and test codes are no shop's currency.
    for (const char* code : {"XAU", "CHE", "XTS", "USN"})
        QVERIFY2(LocaleCatalog::currency(QLatin1String(code)).code.isEmpty(), code);
}

void TstMessageLocalizer::choosersExcludeOrPreselect()
{
    // Without a mode argument the codes given are taken out of the list. They are matched by
    // language and in any case, so "fr-fr" removes "fr" and "EN" removes "en".
    LangChooserDialog add(nullptr, {QStringLiteral("fr-fr"), QStringLiteral("EN")});
    const QStringList offered = listedCodes(add.list());
    QVERIFY(!offered.contains(QStringLiteral("fr")) && !offered.contains(QStringLiteral("en")));
    QVERIFY(offered.contains(QStringLiteral("de")));
    QVERIFY(!add.list()->currentItem());

    // With PreselectCodes the same argument has the opposite effect: the entry stays in the list
    // and becomes the current one.
    LangChooserDialog edit(nullptr, {QStringLiteral("fr-fr")}, CodeChooserDialog::PreselectCodes);
    QVERIFY(edit.list()->currentItem());
    QCOMPARE(edit.list()->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("fr"));
    // Called directly, with no event loop running; selectedCode() is read after the dialog is
    // accepted.
    edit.accept();
    QCOMPARE(edit.selectedCode(), QStringLiteral("fr"));

    CurrencyChooserDialog currency(nullptr, {QStringLiteral("CHF")}, CodeChooserDialog::PreselectCodes);
    QCOMPARE(currency.list()->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("CHF"));
    // A filter that hides the current entry selects no other; the only entry shown is taken.
    QTest::keyClicks(currency.filterEdit(), QStringLiteral("yen"));
    QVERIFY(!currency.list()->currentItem());
    QStringList shown;
    for (int row = 0; row < currency.list()->count(); ++row) {
        // The filter hides rows without removing them, so count() still covers the full list and
        // hidden rows have to be skipped here.
        if (!currency.list()->item(row)->isHidden())
            shown << currency.list()->item(row)->text();
    }
    QCOMPARE(shown, QStringList{QStringLiteral("Japanese Yen (¥) JPY")});
    // No row is current at this point. The yen is accepted because it is the single row left
    // visible, and the preselected CHF is not returned.
    currency.accept();
    QCOMPARE(currency.selectedCode(), QStringLiteral("JPY"));
}

TM_REGISTER_TEST(TstMessageLocalizer);
#include "tst_message_localizer.moc"
