/*
 * Shows a characteristic or an attribute group, with its values, as one HTML label.
 * loadFromDatabase() fills mValues with the texts of the project's languages; load() then switches
 * those kept values to the document's language and rebuilds the label without a query. Reading
 * does not redraw, so load() has to follow it. summary() is static and works from the documents
 * passed to it, with no tile needed.
 */
#include "CaracteristiqueWidgetItem.h"

#include "AttributesManager.h"
#include "CaracteristiquesManager.h"
#include "ColorUtils.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "MarketDatabaseModel.h"
#include "Project.h"
#include "TableCaracteristicLocalized.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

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

QString CaracteristiqueWidgetItem::unlabelledMark()
{
    return QStringLiteral("<span style='color:") + ColorUtils::colorToCss(ColorUtils::bootstrapColorText(2))
           + QStringLiteral("'>") + labelUnlabelledStringValue() + QStringLiteral("</span>");
}

AttributeCaracteristicProperties::TypeValue CaracteristiqueWidgetItem::typeCaracteristic() const
{
    return AttributeCaracteristicProperties::typeValueCaracteristique(document());
}

// Builds the HTML in order: name, kind of values, then one bullet per value. A text group "Size"
// with the value "L" gives "Size" in bold, a line break, "Text values" in italics and a bullet
// with a bold "L". Names, values and captions are escaped, so a name such as "A & B" appears as
// typed.
QString CaracteristiqueWidgetItem::summary(const Document* owner, const QList<Document>& values)
{
    using Props = AttributeCaracteristicProperties;
    const QString name = owner->valueString(TableCaracteristicLocalized::FIELD_LOCAL_NAME);
    QString html = name.isEmpty() ? unlabelledMark() : QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>");
    const Props::TypeValue type = Props::typeValueCaracteristique(owner);
    // Custom text has no list to show, so `values` is ignored. This branch writes its own line
    // breaks because it returns before the final replacement.
    if (type == Props::TYPE_CUSTOM_TEXT_VALUE)
        return html + QStringLiteral("<br><br><i>") + tr("Personalized values") + QStringLiteral("</i>");
    html += QLatin1Char('\n');
    switch (type) {
    case Props::TYPE_NUMERIC_VALUE:
        html += QStringLiteral("<i>") + tr("Numeric values") + QStringLiteral("</i>");
        break;
    case Props::TYPE_MOTIF_COLOR_IMAGE:
        html += QStringLiteral("<i>") + tr("Texture values") + QStringLiteral("</i>");
        break;
    case Props::TYPE_TEXTE_VALUE:
        html += QStringLiteral("<i>") + tr("Text values") + QStringLiteral("</i>");
        break;
    default:
        break;
    }
    html += QStringLiteral("<UL TYPE='circle'>");
    for (const Document& value : values) {
        html += QStringLiteral("<li>");
        const QVariant display = Props::valueCaracteristique(owner, &value, Props::VALUE_DISPLAY);
        if (type == Props::TYPE_NUMERIC_VALUE || type == Props::TYPE_TEXTE_VALUE) {
            const QString text = display.toString();
            html += text.isEmpty() ? unlabelledMark() : QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>");
        } else if (type == Props::TYPE_MOTIF_COLOR_IMAGE) {
            QColor color;
            color.setNamedColor(display.toString());
            // A value that is neither a colour variant nor a readable colour name gets no swatch;
            // its bullet remains and can still carry a caption.
            if (display.type() == QVariant::Color || color.isValid())
                html += QStringLiteral("<span style='background-color:%1;' >&nbsp;&nbsp;&nbsp;&nbsp;</span>")
                            .arg(display.toString());
        }
        const QString extra = Props::getTextExtraInfos(owner, &value);
        if (!extra.isEmpty())
            html += QStringLiteral("<i>") + extra.toHtmlEscaped() + QStringLiteral("</i>");
        html += QStringLiteral("</li>");
    }
    // An empty list still gets one bullet. The owner's document type picks its wording, and any
    // other type leaves the bullet blank.
    if (values.isEmpty()) {
        html += QStringLiteral("<li>");
        if (owner->typeDocument() == MarketDatabaseModel::DOCUMENT_CARACTERISTIC)
            html += tr("No caracteristics !");
        else if (owner->typeDocument() == MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP)
            html += tr("No Attributes !");
        html += QStringLiteral("</li>");
    }
    html += QStringLiteral("</UL>");
    // Turns the separator after the name into a break, together with any line breaks inside names,
    // values and captions.
    return html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

void CaracteristiqueWidgetItem::load()
{
    // The kept values must follow the document's current language before summary() reads them;
    // otherwise the name and the values could appear in different languages.
    for (Document& value : mValues)
        value.setIdLang(document()->id_lang());
    mLabel->setText(summary(document(), mValues));
}

bool CaracteristiqueWidgetItem::loadFromDatabase()
{
    // Emptied before any early return, so a document without a database or a stored row does not
    // keep the values of an earlier read.
    mValues.clear();
    const LocalSqlDatabase* database = document()->activeSqlDatabase();
    // A negative SQL id means there is no row to look up; having nothing to read counts as
    // success.
    if (!database || document()->sqlId() < 0)
        return true;
    // Without a project the language list is empty.
    const QList<long long> langs = Project::instance() ? Project::instance()->langIds() : QList<long long>();
    bool ok = true;
    if (document()->typeDocument() == MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP) {
        DocumentAttributeGroup group(database, document()->id_lang());
        // The manager takes a typed group, so the tile's generic document is copied into one. The
        // attributes come back typed and are kept as plain Document entries, the form summary()
        // takes.
        group.copyDoc(*document());
        QList<DocumentAttribute> attributes;
        ok = AttributesManager(database).getAttributeDocuments(group, attributes);
        for (const DocumentAttribute& attribute : qAsConst(attributes))
            mValues.append(attribute);
    } else {
        // Any type other than an attribute group is read as a characteristic, whose values the
        // manager returns sorted by position.
        DocumentCaracteristic caract(database, document()->id_lang());
        caract.copyDoc(*document());
        QList<DocumentCaracteristicValue> values;
        ok = CaracteristiquesManager(database).getChildrenDocuments(caract, values);
        for (const DocumentCaracteristicValue& value : qAsConst(values))
            mValues.append(value);
    }
    // Loads the texts of all project languages now, so that load() can change language without
    // going back to the database. After a failed query the list is empty and nothing is loaded.
    for (Document& value : mValues)
        value.loadLocalizedDatas(langs);
    return ok;
}

QString CaracteristiqueWidgetItem::text() const
{
    return mLabel->text();
}
