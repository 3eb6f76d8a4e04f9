/*
 * Draws a row in layers: background, preview picture in a white box at the left, title and
 * description as HTML beside it, and a separator line at the bottom. Texts and picture path come
 * from the model index. sizeHint() sets the row height to 90 pixels, which the 80-pixel picture
 * box is placed for.
 */
#include "DemoProjectDelegate.h"

#include "ColorUtils.h"
#include "ImageUtils.h"
#include "NewProjectDialog.h"

#include <QPainter>
#include <QTextDocument>

DemoProjectDelegate::DemoProjectDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void DemoProjectDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QRect rect = option.rect;
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString description = index.data(NewProjectDialog::ROLE_DESCRIPTION).toString();
    const QString imageFile = index.data(NewProjectDialog::ROLE_PREVIEW).toString();

    QPixmap pixmap(imageFile);
    if (!pixmap.isNull())
        pixmap = pixmap.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QColor background(Qt::white);
    QColor colorTitle(Qt::black);
    QColor colorDescription(QStringLiteral("#666666"));
    if (option.state & QStyle::State_Selected) {
        background = QColor(QStringLiteral("#3875d6"));
        colorTitle = Qt::white;
        colorDescription = Qt::white;
    }
    // Tested after the selection, so the disabled background wins when a row is both.
    if (!(option.state & QStyle::State_Enabled)) {
        background = Qt::lightGray;
        pixmap = ImageUtils::toGray(pixmap);
    }

    painter->fillRect(rect, background);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    // In a 90-pixel row the centre is top + 44, so the box starts at top + 5 and leaves 5 pixels
    // free above and below.
    const QRect box(rect.left() + 5, rect.center().y() - 39, 80, 80);
    painter->fillRect(box, Qt::white);
    if (!pixmap.isNull()) {
        // Fits the picture in the box with its proportions kept: 160 x 120 is drawn as 80 x 60,
        // centred.
        const QSize drawn = pixmap.size().scaled(box.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), drawn);
        target.moveCenter(box.center());
        painter->drawPixmap(target, pixmap);
    }

    const auto block = [](const QColor& color, int pixelSize, const QString& text) {
        return QStringLiteral("<div style='color:") + ColorUtils::colorToCss(color) + QStringLiteral(";")
               + QStringLiteral("font-size:%1px;").arg(pixelSize) + QStringLiteral("'>") + text
               + QStringLiteral("</div>");
    };
    QString html = block(colorTitle, 15, title) + block(colorDescription, 13, description);
    // HTML would show a line break in the text as a plain blank.
    html.replace(QLatin1String("\n"), QLatin1String("<br>"));

    painter->save();
    QTextDocument document;
    document.setHtml(html);
    // For a row from 0 to 399, box.right() is 84 and the text gets 0.75 * (399 - 84 - 9) = 229.5
    // pixels.
    document.setTextWidth(0.75 * (rect.right() - box.right() - 9));
    const QPointF origin(box.right() + 5, rect.top() + 5);
    painter->translate(origin);
    document.drawContents(painter);
    // Undone before the separator, which is drawn in the row's own coordinates.
    painter->translate(-origin);

    QColor line(Qt::lightGray);
    line.setAlphaF(0.6);
    painter->setPen(line);
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->restore();
}

QSize DemoProjectDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(10, 90);
}
