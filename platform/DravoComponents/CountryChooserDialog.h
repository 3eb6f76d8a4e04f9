#pragma once
// Modal chooser of one country: a filter line above the countries with their flags.
//
//   CountryChooserDialog chooser(this, alreadyListed);
//   if (chooser.exec() == QDialog::Accepted)
//       add(chooser.selectedCode());
//
// Flags are read at run time from Debian's famfamfam-flag-png folder; a country without a
// picture there is shown without one.

#include "CodeChooserDialog.h"

class CountryChooserDialog : public CodeChooserDialog
{
    Q_OBJECT
public:
    // `codes`: by default the countries the caller already lists, left out of the choices (any
    // case); with PreselectCodes, the current country, selected when the dialog opens.
    CountryChooserDialog(QWidget* parent, const QStringList& codes, CodesUse use = ExcludeCodes);

    // The display name of a country; the code itself for an unknown one.
    static QString countryName(const QString& countryCode);
    // The path of the country's flag picture (which may not exist).
    static QString pixmapFlag(const QString& countryCode);
    // The folder of the flag pictures.
    static QString flagsFolder();

    QListWidget* countryList() const { return list(); }
};
