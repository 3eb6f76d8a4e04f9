/*
 * Paints each row from the type number under Qt::UserRole and the text under Qt::DisplayRole, with
 * pixmaps prepared once in the constructor. Which types are offered comes from one static table,
 * filled at the first question and shared by all instances and by callers of productIsEnabled(). A
 * pixmap's grey is therefore settled at construction, while the text colour is asked for again at
 * each paint.
 */
#include "NewProductItemDelegate.h"

#include "ImageUtils.h"

#include <QPainter>

QMap<int, bool> NewProductItemDelegate::mProductEnabled;

namespace {

// Indexed by the numeric value of FormProduct::TypeProduct, so the order of the paths must follow
// that enum.
const char* const ICONS[NewProductItemDelegate::TYPE_COUNT] = {
    ":/new_products/standard_product.png",
    ":/new_products/product_pack.png",
    ":/new_products/formation.png",
    ":/new_products/product_file.png",
};

} // namespace

NewProductItemDelegate::NewProductItemDelegate(QObject* parent)
    : QItemDelegate(parent)
    , mIconSize(70, 70)
    , mColorEnabled(Qt::black)
    , mColorDisabled(Qt::lightGray)
{
    // The icons keep their own colours, on white as on the highlight; a type not offered is
    // shown in grey.
    const QSize scaled(qRound(mIconSize.width() * 2.0), qRound(mIconSize.height() * 2.0));
    // Pixmaps are held at up to twice the drawn size, 140 by 140 for a 70 by 70 icon, and paint()
    // shrinks them smoothly.
    for (int type = 0; type < TYPE_COUNT; ++type) {
        const bool enabled = productIsEnabled(static_cast<FormProduct::TypeProduct>(type));
        const QPixmap icon(QString::fromLatin1(ICONS[type]));
        // A picture that fails to load stays a null pixmap, and paint() then draws the text alone.
        const QPixmap sized = icon.isNull() ? icon : icon.scaled(scaled, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        mPixmaps[type] = enabled ? sized : ImageUtils::toGray(sized);
    }
}

bool NewProductItemDelegate::productIsEnabled(FormProduct::TypeProduct type)
{
    // Filled on first use, as the constructor already needs it; a type with no entry falls to the
    // default of false below.
    if (mProductEnabled.isEmpty()) {
        mProductEnabled.insert(FormProduct::TYPE_PRODUCT_STANDARD, true);
        mProductEnabled.insert(FormProduct::TYPE_PRODUCT_DEMATERIALIZED, true);
        mProductEnabled.insert(FormProduct::TYPE_PRODUCT_PACK, false);
        mProductEnabled.insert(FormProduct::TYPE_PRODUCT_COURSE_SERVICE, false);
    }
    return mProductEnabled.value(int(type), false);
}

QSize NewProductItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(150, 73);
}

void NewProductItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const int type = index.model() ? index.data(Qt::UserRole).toInt() : 0;
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool enabled = productIsEnabled(static_cast<FormProduct::TypeProduct>(type));

    QColor textColor = enabled ? mColorEnabled : mColorDisabled;
    QColor background = Qt::white;
    // State_Enabled is the row's own state and not the product type's, so a type that isn't
    // offered is highlighted too, its icon still grey.
    if ((option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) && (option.state & QStyle::State_Enabled)) {
        background = QColor(QStringLiteral("#3875d6"));
        textColor = Qt::white;
    }

    const QRect& r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->fillRect(r, background);
    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setPen(textColor);
    // The type comes from model data and indexes a fixed array, hence the range test first.
    if (type >= 0 && type < TYPE_COUNT && !mPixmaps[type].isNull()) {
        // Centres the icon: for a row from 0 to 72, the middle is 36 and the icon starts at 2,
        // covering 2 to 71.
        const QRect iconRect(r.left() + 10, (r.top() + r.bottom()) / 2 - 34, mIconSize.width(), mIconSize.height());
        painter->drawPixmap(iconRect, mPixmaps[type]);
    }
    // The icon takes 70 pixels from 10, so text starting at 84 leaves a gap of 4.
    const QRect textRect(QPoint(r.left() + 84, r.top()), QPoint(r.right() - 10, r.bottom()));
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
    painter->restore();
}
