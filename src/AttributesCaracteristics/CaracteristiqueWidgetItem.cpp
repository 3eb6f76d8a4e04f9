/*
 * Shows a characteristic or group as rich text: its name, then its values separated by commas.
 * loadFromDatabase() reads the values into mValues and load() turns them into the label, so the
 * read must come first for new values to appear.
 */
#include "CaracteristiqueWidgetItem.h"

#include "CaracteristiqueValueWidgetItem.h"
#include "GenericDocumentManager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString NAME_FIELD = QStringLiteral("loc_name");
}

CaracteristiqueWidgetItem::CaracteristiqueWidgetItem(MainItemDocView* view)
    : MainIconItem(view)
{
    auto* layout = new QVBoxLayout(this);
    mLabel = new QLabel(this);
    mLabel->setWordWrap(true);
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mLabel);
    layout->addStretch();
}

QString CaracteristiqueWidgetItem::labelUnlabelledStringValue()
{
    return tr("Unlabelled !");
}

void CaracteristiqueWidgetItem::load()
{
    const QString name = document()->valueString(NAME_FIELD);
    QString html = name.isEmpty()
                       ? QStringLiteral("<span style='color:#d9534f'>%1</span>").arg(labelUnlabelledStringValue())
                       : QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped());
    QStringList values;
    for (Document& value : mValues) {
        // The values are kept between loads, so each takes the owner's current language before its
        // text is read.
        value.setIdLang(document()->id_lang());
        values << CaracteristiqueValueWidgetItem::displayText(document(), &value).toHtmlEscaped();
    }
    if (!values.isEmpty())
        html += QStringLiteral("<br>") + values.join(QStringLiteral(", "));
    mLabel->setText(html);
}

bool CaracteristiqueWidgetItem::loadFromDatabase()
{
    // Emptied before the early return too, so values of an earlier read do not linger. Having
    // nothing to read, as with a document not stored yet, counts as success.
    mValues.clear();
    if (childTypeDocument() < 0 || document()->sqlId() < 0 || !document()->activeSqlDatabase())
        return true;
    return GenericDocumentManager(document()->activeSqlDatabase())
        .getDocsRelyToDoc(document()->id(), childTypeDocument(), mValues, document()->id_lang());
}

QString CaracteristiqueWidgetItem::text() const
{
    return mLabel->text();
}
