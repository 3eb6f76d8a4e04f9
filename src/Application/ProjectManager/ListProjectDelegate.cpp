/*
 * Paints a recent project as three lines of HTML laid out by a QTextDocument: the name in bold,
 * the web address or a notice, and the parent folder. The values come from the item roles that
 * ListProjectWidget fills in. The text starts 50 pixels from the left, clear of the open button
 * that ListWidgetRemovableItem lays over the row.
 */
#include "ListProjectDelegate.h"

#include "ColorUtils.h"
#include "FileUtils.h"
#include "ListProjectWidget.h"
#include "ProjectManagerDialog.h"

#include <QPainter>
#include <QTextDocument>

ListProjectDelegate::ListProjectDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void ListProjectDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QColor colorTitle(Qt::black);
    QColor colorFolder(QStringLiteral("#888888"));
    QColor colorUrl(QStringLiteral("#0000ff"));
    QColor colorNoInfo = ColorUtils::bootstrapColorText(2);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, QColor(QStringLiteral("#3875d6")));
        colorTitle = Qt::white;
        colorUrl = Qt::white;
        colorNoInfo = Qt::white;
        colorFolder = Qt::white;
        colorFolder.setAlphaF(0.6);
    }

    QFont font = painter->font();
    font.setPixelSize(13);
    painter->setFont(font);
    // Keeps 50 pixels free at the left, where the text is shifted, and 20 at the right: a
    // 400-pixel row leaves 330.
    const int width = option.rect.width() - 70;
    const QFontMetrics metrics(font);

    QString name;
    QString parentFolder;
    ProjectManagerDialog::extractProjectNameFromFolder(
        index.data(ListWithRemovableItemWidget::ROLE_DATA).toString(), name, parentFolder);

    const auto block = [](const QColor& color, const QString& text) {
        return QStringLiteral("<div style='color:") + ColorUtils::colorToCss(color) + QStringLiteral(";")
               + QStringLiteral("font-size:%1px;").arg(13) + QStringLiteral("'>") + text
               + QStringLiteral("</div>");
    };
    // The text is shortened before it is escaped; the other way round, the cut could fall inside
    // an escaped character and the width would be measured on the escapes.
    QString html = block(colorTitle, QStringLiteral("<b>") + metrics.elidedText(name, Qt::ElideRight, width).toHtmlEscaped()
                                         + QStringLiteral("</b>"));
    // A file that was read but holds no address means the shop isn't installed; an unreadable file
    // gets the other notice.
    if (index.data(ListProjectWidget::ROLE_INFO_AVAILABLE).toBool()) {
        QString url = index.data(ListProjectWidget::ROLE_URL).toString();
        if (url.isEmpty())
            url = tr("Shop no installed !");
        html += block(colorUrl, metrics.elidedText(url, Qt::ElideMiddle, width).toHtmlEscaped());
    } else {
        html += block(colorNoInfo, tr("No infos available ..."));
    }
    html += block(colorFolder, FileUtils::elidedFolder(parentFolder, width, font).toHtmlEscaped());
    html.replace(QLatin1String("\n"), QLatin1String("<br>"));

    painter->save();
    QTextDocument document;
    // The document doesn't take over the painter's font, so it is given the one the widths were
    // measured with.
    document.setDefaultFont(font);
    document.setHtml(html);
    painter->translate(option.rect.left() + 50, option.rect.top());
    document.drawContents(painter);
    painter->restore();
}

QSize ListProjectDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The fixed height holds the three 13-pixel lines.
    return QSize(QItemDelegate::sizeHint(option, index).width(), 60);
}
