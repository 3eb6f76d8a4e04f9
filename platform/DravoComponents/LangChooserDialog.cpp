/*
 * Fills the chooser with the catalogue's languages, each with a label and a flag worked out from
 * its code through QLocale. fillDone() comes after the last entry and receives the caller's codes.
 */
#include "LangChooserDialog.h"

#include "CountryChooserDialog.h"
#include "LocaleCatalog.h"
#include "StringUtils.h"

#include <QLocale>
#include <QPixmap>

LangChooserDialog::LangChooserDialog(QWidget* parent, const QStringList& codes, CodesUse use)
    : CodeChooserDialog(parent, tr("Choose a language"), tr("Search a language"))
{
    for (const LocaleCatalog::Language& language : LocaleCatalog::languages()) {
        const QPixmap flag(pixmapFlagFromLang(language.code));
        addEntry(language.code, languageLabel(language.code), flag.isNull() ? QIcon() : QIcon(flag));
    }
    fillDone(codes, use);
}

// Cuts at either separator after lowering the case, so "pt_BR" and "pt-br" both give "pt".
QString LangChooserDialog::normalized(const QString& code) const
{
    return code.trimmed().toLower().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
}

QString LangChooserDialog::languageLabel(const QString& code)
{
    const QString english = LocaleCatalog::languageName(code);
    if (english.isEmpty())
        return code;
    // QLocale falls back to the C locale for a code it does not know; its native name is then left
    // out.
    const QLocale locale(code);
    const QString native = locale.language() == QLocale::C ? QString() : StringUtils::capitalize(locale.nativeLanguageName());
    // "American English" says no more than "English".
    if (native.isEmpty() || native.contains(english, Qt::CaseInsensitive))
        return english;
    return QStringLiteral("%1 (%2)").arg(english, native);
}

QString LangChooserDialog::pixmapFlagFromLang(const QString& code)
{
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return QString();
    // QLocale completes a bare language with its default country: "de" becomes "de_DE", whose
    // second section is "DE".
    const QString country = locale.name().section(QLatin1Char('_'), 1, 1);
    return country.isEmpty() ? QString() : CountryChooserDialog::pixmapFlag(country);
}
