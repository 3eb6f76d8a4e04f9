/*
 * Shows a language document as a flag beside a rich text label. The constructor only builds empty
 * labels; load() fills them from the document, so it has to run again after the code changes.
 */
#include "LanguageWidgetItem.h"

#include "ApplicationUtils.h"
#include "LangChooserDialog.h"
#include "StringUtils.h"
#include "SystemTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>

LanguageWidgetItem::LanguageWidgetItem(MainItemDocView* view)
    : MainIconItem(view)
{
    auto* layout = new QHBoxLayout(this);
    mFlag = new QLabel(this);
    mText = new QLabel(this);
    mText->setObjectName(QStringLiteral("label_language"));
    // Clicks on the flag or the text go through to the tile itself.
    for (QLabel* label : {mFlag, mText})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mFlag);
    layout->addSpacing(15);
    layout->addWidget(mText, 1);
}

void LanguageWidgetItem::load()
{
    const QString code = document()->valueString(TableLang::FIELD_LNG_CODE);
    const QPixmap flag(LangChooserDialog::pixmapFlagFromLang(code));
    // Doubled in width, up to 60 pixels: 16 becomes 32, 40 becomes 60. Without a flag the label is
    // emptied, which clears a former one.
    mFlag->setPixmap(flag.isNull() ? QPixmap() : flag.scaledToWidth(qMin(60, flag.width() * 2)));
    const QLocale locale(code);
    const QString name = locale.language() == QLocale::C ? LangChooserDialog::languageLabel(code)
                                                         : StringUtils::capitalize(locale.nativeLanguageName());
    QString text = QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>\n") + tr("Iso code") + QStringLiteral(" : ")
        + code.toHtmlEscaped();
    if (ApplicationUtils::detectDeveloperMode())
        text += QStringLiteral(" #") + QString::number(document()->sqlId());
    // Rich text would show a line feed as a mere space.
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    mText->setText(text);
    resize(sizeHint());
}

QString LanguageWidgetItem::text() const
{
    // Returns the label's markup, tags included.
    return mText->text();
}
