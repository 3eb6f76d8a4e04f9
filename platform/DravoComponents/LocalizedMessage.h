#pragma once
// The application's translations: load() installs a Qt translator for each translation of
// the chosen application language (UserApplicationSettings::language(), the system's when
// empty). Translations are the files "<name>_<language>.qm" of ":/translations" and of the
// folder "translations" beside the executable; a language without translations falls back on
// English, so that texts written as keys still read as plain English.

#include "LocalizerToolInput.h"

#include <QLocale>
#include <QStringList>

class QTranslator;

class LocalizedMessage
{
public:
    // Replaces the translators installed by an earlier call. Returns the number installed.
    static int load();
    // The same for an explicit language (a locale name such as "fr" or "pt_BR").
    static int load(const QString& language);
    // The language whose translations the last load() installed ("en" after a fall-back;
    // empty before any load or when nothing was found).
    static QString loadedLanguage();

    static QStringList translationFolders();

    // `source` of `context` in the words of `language` (a language code such as "fr-fr" or
    // "pt_BR"), whatever language the program shows: from that language's translations, else
    // from the English ones, else `source` itself. Loads the catalogues for the call: usable on
    // any thread.
    static QString translate(const QString& language, const char* context, const char* source);

    // Where the message tools find the program's message files (the storefront's wording):
    // by default the files "messages_<language>.xml" of ":/messages/", changed copies in the
    // "messages" folder of the data folder (ApplicationUtils::pathDatas()).
    static LocalizerToolInput localizerConfig();
    // Replaces it (tests, another program); an input with an empty folder restores the default.
    static void setLocalizerConfig(const LocalizerToolInput& input);

    static const char* const FALLBACK_LANGUAGE;

private:
    static int installFor(const QLocale& locale);
};
