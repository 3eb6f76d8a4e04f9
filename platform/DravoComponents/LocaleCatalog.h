#pragma once
// The languages and currencies a shop may choose: ISO 639 languages with a two-letter code
// (Debian's iso-codes) and the ISO 4217 currencies that CLDR lists as tender today, with their
// CLDR English name and symbol (unicode-cldr-core). Converted at build time by
// tools/world_zones into ":/dravo_components/world_zones.json"; read once, on first use;
// thread-safe.

#include <QList>
#include <QString>

class LocaleCatalog
{
public:
    struct Language
    {
        QString code; // "fr"
        QString name; // English: "French"
    };
    struct Currency
    {
        QString code;   // "EUR"
        QString name;   // English: "Euro"
        QString symbol; // "€"; the code when CLDR has none
    };

    // By code.
    static QList<Language> languages();
    static QList<Currency> currencies();
    // The language's English name, empty when unknown; any case, and a code with a region
    // ("fr-fr") answers for its language.
    static QString languageName(const QString& code);
    // The currency of that code (any case); empty fields when unknown.
    static Currency currency(const QString& code);
};
