#pragma once
// Chooses the application's language among the translations installed with it; save() stores
// the choice in the application settings (it applies at the next start).
//
// Translations are the files "<name>_<language>.qm" in the resource folder ":/translations"
// and in the folder "translations" beside the executable. English is built in; the first
// entry, the system's language, is stored as an empty language.

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;

class ApplicationLanguageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ApplicationLanguageWidget(QWidget* parent = nullptr);

    // Language codes found, "en" first, each once.
    static QStringList availableLanguages();

    QString selectedLanguage() const;
    void save();

    static const char* const BUILT_IN_LANGUAGE;

private:
    QComboBox* mComboLanguage;
};
