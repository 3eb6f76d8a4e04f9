#pragma once
// Modal chooser of one language of the shop: the ISO 639 languages (LocaleCatalog), shown by
// their English and native names with the flag of their usual country.
//
//   LangChooserDialog chooser(this, presentCodes);
//   if (chooser.exec() == QDialog::Accepted && !chooser.selectedCode().isEmpty())
//       add(chooser.selectedCode());   // "de"
//
// Codes are compared by their language alone: "fr-fr" given leaves out (or preselects) "fr".

#include "CodeChooserDialog.h"

class LangChooserDialog : public CodeChooserDialog
{
    Q_OBJECT
public:
    // `codes`: by default the languages the shop has, left out; with PreselectCodes the current
    // language, selected when the dialog opens.
    LangChooserDialog(QWidget* parent, const QStringList& codes, CodesUse use = ExcludeCodes);

    // The language's name as shown: "German (Deutsch)", the English name alone when the native
    // one holds it or is unknown; the code itself for an unknown language.
    static QString languageLabel(const QString& code);
    // The path of the flag of the language's usual country (which may not exist); empty when
    // the language has none.
    static QString pixmapFlagFromLang(const QString& code);

protected:
    QString normalized(const QString& code) const override;
};
