/*
 * Fills a combo box with the language codes found in the translation folders, showing a language
 * by its native name and keeping its code as the entry's data. The constructor selects the entry
 * whose data equals the stored language, and save() writes the current entry's data back when it
 * differs. Matching and saving go by the data, so the shown names can change freely.
 */
#include "ApplicationLanguageWidget.h"

#include "UserApplicationSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

const char* const ApplicationLanguageWidget::BUILT_IN_LANGUAGE = "en";

ApplicationLanguageWidget::ApplicationLanguageWidget(QWidget* parent)
    : QWidget(parent)
    , mComboLanguage(new QComboBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Application language"), this));
    layout->addWidget(mComboLanguage);
    auto* note = new QLabel(tr("The language changes at the next start of the application."), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    mComboLanguage->addItem(tr("System language"), QString());
    for (const QString& code : availableLanguages()) {
        const QLocale locale(code);
        QString name = locale.nativeLanguageName();
        // Without a native name the code itself is shown. Otherwise the first letter is raised,
        // since some languages write their names in lower case: "français" becomes "Français".
        if (name.isEmpty())
            name = code;
        else
            name[0] = name.at(0).toUpper();
        mComboLanguage->addItem(name, code);
    }

    const QString current = UserApplicationSettings::settings()->language();
    int index = mComboLanguage->findData(current);
    if (index < 0) {
        // A language whose translation is gone: keep it selectable rather than lose it.
        mComboLanguage->addItem(current, current);
        index = mComboLanguage->count() - 1;
    }
    mComboLanguage->setCurrentIndex(index);
}

QStringList ApplicationLanguageWidget::availableLanguages()
{
    QStringList languages { QLatin1String(BUILT_IN_LANGUAGE) };
    const QStringList folders { QStringLiteral(":/translations"),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/translations") };
    for (const QString& folder : folders) {
        const QStringList files = QDir(folder).entryList({ QStringLiteral("*_*.qm") }, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Drops the three characters of ".qm", an ending the name filter has already required.
            const QString base = file.left(file.size() - 3);
            // "app_pt_BR.qm" names the language "pt_BR".
            const int separator = base.indexOf(QLatin1Char('_'));
            // The split is at the first underscore, which keeps the region in the code; the part
            // before it must therefore hold no underscore, as "my_app_fr.qm" would give "app_fr".
            const QString code = base.mid(separator + 1);
            if (!code.isEmpty() && !languages.contains(code))
                languages.append(code);
        }
    }
    return languages;
}

QString ApplicationLanguageWidget::selectedLanguage() const
{
    return mComboLanguage->currentData().toString();
}

void ApplicationLanguageWidget::save()
{
    UserApplicationSettings* settings = UserApplicationSettings::settings();
    if (settings->language() != selectedLanguage())
        settings->setLanguage(selectedLanguage());
}
