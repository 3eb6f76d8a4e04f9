/*
 * Turns the country codes of the zone definitions into entries with a name and, when its picture
 * loads, a flag, then lets the base class sort them and apply the caller's codes. Flag files go by
 * lower-case code: "FR" leads to "fr.png".
 */
#include "CountryChooserDialog.h"

#include "MondialZoneDefinition.h"

#include <QPixmap>

namespace {

const char* const FLAGS_FOLDER = "/usr/share/flags/countries/16x11";

} // namespace

CountryChooserDialog::CountryChooserDialog(QWidget* parent, const QStringList& codes, CodesUse use)
    : CodeChooserDialog(parent, tr("Choose a country"), tr("Search a country"))
{
    for (const QString& code : MondialZoneDefinition::allCountryCodes()) {
        const QPixmap flag(pixmapFlag(code));
        addEntry(code, countryName(code), flag.isNull() ? QIcon() : QIcon(flag));
    }
    fillDone(codes, use);
}

QString CountryChooserDialog::countryName(const QString& countryCode)
{
    const QString name = MondialZoneDefinition::countryName(countryCode);
    return name.isEmpty() ? countryCode : name;
}

QString CountryChooserDialog::flagsFolder()
{
    return QString::fromLatin1(FLAGS_FOLDER);
}

QString CountryChooserDialog::pixmapFlag(const QString& countryCode)
{
    const QString code = countryCode.trimmed().toLower();
    // Only a plain code names a file of the folder.
    for (const QChar c : code) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return QString();
    }
    // An empty code passes the loop untested, so it is caught here; otherwise the path would end
    // in "/.png".
    if (code.isEmpty())
        return QString();
    return flagsFolder() + QLatin1Char('/') + code + QStringLiteral(".png");
}
