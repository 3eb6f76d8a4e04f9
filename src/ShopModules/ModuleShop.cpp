/*
 * Supplies the defaults of a module kind, composes the names of its generated files and classes,
 * paints its entry in the choice list and reads module rows. The folder comes from typeModule(),
 * while the file name and the class suffix come from idModule(), so changing either value for an
 * existing module moves or renames what is generated for it. The painting and name() rely on
 * label(), and the painting on iconFilePath() as well.
 */
#include "ModuleShop.h"

#include "ColorUtils.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "GenericDocumentManager.h"
#include "ModuleSettingsWidget.h"
#include "SystemTables.h"

#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextStream>

ModuleShop::~ModuleShop() = default;

bool ModuleShop::hasLocalizedName() const
{
    return false;
}

QString ModuleShop::label(TypeLabel kind) const
{
    Q_UNUSED(kind);
    // This placeholder appears in name() and in the choice list for a module that doesn't override
    // label().
    return QStringLiteral("#ModuleShop::label#");
}

QString ModuleShop::iconFilePath() const
{
    return QString();
}

int ModuleShop::versionTargetCode() const
{
    return VERSION_TARGET_CODE;
}

QString ModuleShop::computePhpFile(const Document* doc, const Serializable* settings) const
{
    Q_UNUSED(doc);
    Q_UNUSED(settings);
    return QString();
}

QString ModuleShop::targetModuleFolder() const
{
    return relativeFolderModules() + QString::number(typeModule()) + QLatin1Char('/');
}

QString ModuleShop::patternFilename(const ModuleSettings* settings) const
{
    Q_UNUSED(settings);
    // The marker stays in the text for the caller to fill: the id "check" gives
    // "mod_check_%1.php".
    return QStringLiteral("mod_") + idModule() + QStringLiteral("_%1.php");
}

ModuleSettingsWidget* ModuleShop::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    Q_UNUSED(parent);
    return nullptr;
}

bool ModuleShop::isUnique() const
{
    return true;
}

void ModuleShop::paintPaymentItem(QPainter* painter, const QRect& rect) const
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
}

QString ModuleShop::relativeFolderModules()
{
    return QStringLiteral("Modules/");
}

void ModuleShop::initStreamPhpClass(QTextStream& stream, QString& target) const
{
    stream.setCodec("UTF-8");
    // The stream keeps the address of the string, so the string has to outlive the writing.
    stream.setString(&target, QIODevice::ReadWrite);
    stream << "<?php \n";
}

QString ModuleShop::unid(const Document* doc) const
{
    // Without a document the row part is empty and the result ends with the underscore, as in
    // "check_".
    const QString gencode = doc ? doc->valueString(TableGeneratedCode::F_UNID_GENCODE) : QString();
    return idModule() + QLatin1Char('_') + gencode;
}

QString ModuleShop::name() const
{
    return label(LABEL_NAME);
}

bool ModuleShop::hasWidgetSettings() const
{
    // The form has no parent, so deleting it falls to this method. As a real widget is built, the
    // call needs a running QApplication and belongs on the GUI thread.
    ModuleSettingsWidget* form = newInstanceOfModuleSettingsWidget(nullptr);
    if (!form)
        return false;
    delete form;
    return true;
}

void ModuleShop::paintPaymentInChoiceList(QPainter* painter, const QRect& rect) const
{
    if (!painter)
        return;
    const QColor outline(QStringLiteral("#d3d8db"));
    const QColor background(QStringLiteral("#eff1f2"));
    const QColor textColor(QStringLiteral("#666666"));

    const QRect frame = rect.adjusted(2, 2, -2, -2);
    painter->fillRect(frame, background);
    painter->setPen(outline);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the size is
    // reduced to keep the outline on the filled area.
    painter->drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect content = frame.adjusted(20, 20, -20, -20);
    // QRect::bottom() is the last row inside, so this is the height less one. For a rect of height
    // 100 starting at 0, the content runs from 22 to 77, side is 55, and the square starts at 49 -
    // 27 = 22, level with the content.
    const int side = content.bottom() - content.top();
    const QRect square(content.left(), rect.center().y() - side / 2, content.height(), content.height());

    const QPixmap icon(iconFilePath());
    if (!icon.isNull()) {
        // The huge height leaves the width as the limit: with a content height of 56, an icon of
        // 200 x 100 is drawn at 56 x 28.
        const QSize drawn = icon.size().scaled(QSize(content.height(), 1000000), Qt::KeepAspectRatio);
        // Scaled to twice the drawn size and shrunk again by drawPixmap(), which leaves a
        // high-density screen more pixels to draw from.
        const QPixmap scaled = icon.scaled(drawn * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QRect target(square.center().x() - (drawn.width() - 1) / 2, square.center().y() - (drawn.height() - 1) / 2,
                           drawn.width(), drawn.height());
        painter->drawPixmap(target, scaled);
    }

    QString html = QStringLiteral("<div style='color:") + ColorUtils::colorToCss(textColor) + QStringLiteral("'>")
                   + QStringLiteral("<b>") + label(LABEL_NAME) + QStringLiteral("</b>") + QLatin1Char('\n')
                   + label(LABEL_DESCRIPTION) + QStringLiteral("</div>");
    // HTML shows a line feed as a plain space, so the breaks inside a description have to become
    // tags.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    painter->setPen(textColor);
    QTextDocument document;
    document.setHtml(html);
    // The text starts 20 pixels after the square and ends on the content's last column. With the
    // square ending at 77 and the content at 377, it starts at 97 and is 281 wide.
    document.setTextWidth(content.right() - square.right() - 19);
    // drawContents() paints from the origin, hence the shift. restore() undoes the shift but not
    // the pen, which was set before save().
    painter->save();
    painter->translate(square.right() + 20, content.top());
    document.drawContents(painter);
    painter->restore();
}

bool ModuleShop::moduleDocuments(const LocalSqlDatabase* db, TypeShopModule type, QList<Document>& records,
                                 long long idLang)
{
    QList<Document> rows;
    if (!db || !GenericDocumentManager(db).getDocuments(DocumentInfos::DOCUMENT_GENERATED_CODE, rows, idLang))
        return false;
    for (const Document& row : qAsConst(rows)) {
        // Other kinds of generated code share the table, so the group type alone doesn't identify
        // a module row. A missing field reads as -1, which is not the module processor's value.
        if (row.intValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, -1) == TYPE_PROCESSOR_MODULE
            && row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == type)
            records.append(row);
    }
    return true;
}
