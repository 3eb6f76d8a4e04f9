/*
 * Works on a copy of one language's code, mCode. retrieveProperties() reads it from the tile's
 * document, the chooser replaces it, and the document changes only when saveProperties() writes it
 * back. accept() compares the copy with the view's other languages before it hands over to the
 * base class.
 */
#include "EditLanguageDialog.h"

#include "LangChooserDialog.h"
#include "MainIconItem.h"
#include "MessageBoxDravo.h"
#include "StringUtils.h"
#include "SystemTables.h"
#include "ViewLanguages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

EditLanguageDialog::EditLanguageDialog(MainItemDocView* view, MainIconItem* item)
    : EditMainItemDocDialog(view, item)
{
    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("label_language"));
    contentLayout()->addWidget(mLabel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(tr("Edit language") + QStringLiteral("..."), this);
    button->setObjectName(QStringLiteral("bt_edit_lang_code"));
    button->setAutoDefault(false);
    row->addWidget(button);
    row->addStretch();
    contentLayout()->addLayout(row);
    connect(button, &QPushButton::clicked, this, &EditLanguageDialog::editLangCode);
    // Needs mLabel, which updateLabel() writes to, so it comes after the widgets are built.
    retrieveProperties();
    setFixedSize(350, 150);
}

void EditLanguageDialog::retrieveProperties()
{
    EditMainItemDocDialog::retrieveProperties();
    mCode = item()->document()->valueString(TableLang::FIELD_LNG_CODE);
    updateLabel();
}

void EditLanguageDialog::saveProperties()
{
    item()->document()->setValue(TableLang::FIELD_LNG_CODE, mCode);
}

void EditLanguageDialog::updateLabel()
{
    // QLocale falls back to the C locale for a code it doesn't know; the chooser's own label then
    // names the language. For "fr", Qt gives "français", which is capitalized.
    const QLocale locale(mCode);
    const QString name = locale.language() == QLocale::C ? LangChooserDialog::languageLabel(mCode)
                                                         : StringUtils::capitalize(locale.nativeLanguageName());
    mLabel->setText(QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>"));
}

void EditLanguageDialog::editLangCode()
{
    LangChooserDialog chooser(this, {mCode}, CodeChooserDialog::PreselectCodes);
    if (chooser.exec() != QDialog::Accepted)
        return;
    mCode = chooser.selectedCode();
    updateLabel();
}

void EditLanguageDialog::accept()
{
    if (mCode.isEmpty())
        return;
    const QString current = item()->document()->valueString(TableLang::FIELD_LNG_CODE);
    auto* languages = qobject_cast<ViewLanguages*>(view());
    // Only the part before the hyphen counts: with "fr-fr" in the shop, changing "en" to "fr-ca"
    // is refused. The item's own stored code is passed over, so "fr-fr" itself can become "fr-ca".
    const QString language = mCode.section(QLatin1Char('-'), 0, 0);
    for (const QString& other : languages ? languages->codes() : QStringList()) {
        if (other != current && other.section(QLatin1Char('-'), 0, 0).compare(language, Qt::CaseInsensitive) == 0) {
            MessageBoxDravo::warning(this, QString(), tr("The shop already has this language."));
            return;
        }
    }
    EditMainItemDocDialog::accept();
}
