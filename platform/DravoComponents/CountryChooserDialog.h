#pragma once
// Modal chooser of one country: a filter line above the countries with their flags.
//
//   CountryChooserDialog chooser(this, alreadyListed);
//   if (chooser.exec() == QDialog::Accepted)
//       add(chooser.selectedCode());
//
// Flags are read at run time from Debian's famfamfam-flag-png folder; a country without a
// picture there is shown without one.

#include "Dialog.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CountryChooserDialog : public Dialog
{
    Q_OBJECT
public:
    // `codes`: the countries the caller already lists, left out of the choices (any case).
    CountryChooserDialog(QWidget* parent, const QStringList& codes);

    // The chosen country's code, lower-cased; empty until a country is chosen.
    QString selectedCode() const { return mSelectedCode; }

    // The display name of a country; the code itself for an unknown one.
    static QString countryName(const QString& countryCode);
    // The path of the country's flag picture (which may not exist).
    static QString pixmapFlag(const QString& countryCode);
    // The folder of the flag pictures.
    static QString flagsFolder();

    QListWidget* countryList() const { return mList; }
    QLineEdit* filterEdit() const { return mFilter; }

public slots:
    void accept() override;

private slots:
    void applyFilter(const QString& text);
    void onCurrentChanged();

private:
    QLineEdit* mFilter = nullptr;
    QListWidget* mList = nullptr;
    QPushButton* mOkButton = nullptr;
    QString mSelectedCode;
};
