/*
 * Offers the value kinds as rows of a list and closes with acceptance when one is clicked. Each
 * row stores its kind in Qt::UserRole, which selection() reads back, and an icon index in
 * ROLE_ICON, which the delegate uses to pick a pixmap. The dialog and the delegate both depend on
 * the document type, because the custom text kind exists for characteristics alone and shifts the
 * indexes after it. The two lists must therefore be kept in the same order.
 */
#include "NewCaracteristicDialog.h"

#include "ImageUtils.h"
#include "MarketDatabaseModel.h"
#include "ui_NewCaracteristicDialog.h"

#include <QPainter>

namespace {
// Kept apart from Qt::UserRole, which already holds the kind.
const int ROLE_ICON = Qt::UserRole + 1;
}

NewCaracteristicItemDelegate::NewCaracteristicItemDelegate(QObject* parent, DocumentID::TypeDocument type)
    : QItemDelegate(parent)
    , mType(type)
{
    // The order here defines the icon indexes passed to addKind(). For a characteristic they are 0
    // text, 1 numeric, 2 custom text, 3 texture; otherwise custom text is absent and texture is 2.
    QStringList paths{QStringLiteral(":/new_property_caracteristic/string.png"),
                      QStringLiteral(":/new_property_caracteristic/numeric.png")};
    if (type == MarketDatabaseModel::DOCUMENT_CARACTERISTIC)
        paths << QStringLiteral(":/new_property_caracteristic/custom_string.png");
    paths << QStringLiteral(":/new_property_caracteristic/texture.png");
    // Drawn at twice the icon size for double-density screens; prepared once.
    const QSize scaled = mIconSize * 2;
    for (const QString& path : qAsConst(paths)) {
        QPixmap pixmap(path);
        if (!pixmap.isNull())
            pixmap = pixmap.scaled(scaled, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Appended even when the image could not be loaded, so a missing icon leaves a gap instead
        // of shifting the indexes of those after it.
        mIcons.append(ImageUtils::colorized(pixmap, Qt::black));
        mIconsHighlighted.append(ImageUtils::colorized(pixmap, Qt::white));
    }
}

QPixmap NewCaracteristicItemDelegate::icon(int index, bool highlighted) const
{
    const QList<QPixmap>& icons = highlighted ? mIconsHighlighted : mIcons;
    return index >= 0 && index < icons.size() ? icons.at(index) : QPixmap();
}

void NewCaracteristicItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QRect& r = option.rect;
    // Only the mouse position counts, not the selection, so the current row looks like the others
    // once the mouse has left it.
    const bool highlighted = option.state.testFlag(QStyle::State_Enabled) && option.state.testFlag(QStyle::State_MouseOver);
    const QColor background = highlighted ? QColor(QStringLiteral("#3875d6")) : QColor(Qt::white);
    const QColor text = highlighted ? QColor(Qt::white) : QColor(Qt::black);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->fillRect(r, background);
    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setPen(text);
    const QPixmap pixmap = icon(index.data(ROLE_ICON).toInt(), highlighted);
    // The 70-pixel icon is centred in the row. With a row 73 high starting at y = 0, the centre is
    // 36, so the icon starts at 36 - 34 = 2 and ends at 71.
    if (!pixmap.isNull())
        painter->drawPixmap(QRect(QPoint(r.left() + 10, r.center().y() - (mIconSize.height() - 1) / 2), mIconSize), pixmap);
    // The text starts 94 pixels from the left: a margin of 10, the icon's 70 and a gap of 14. It
    // stops 10 pixels before the right edge.
    const QRect label(QPoint(r.left() + mIconSize.width() + 24, r.top()), QPoint(r.right() - 10, r.bottom()));
    painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize NewCaracteristicItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(150, 73);
}

NewCaracteristicDialog::NewCaracteristicDialog(QWidget* parent, DocumentID::TypeDocument type)
    : Dialog(parent)
    , mUi(new Ui::NewCaracteristicDialog)
    , mType(type)
{
    mUi->setupUi(this);
    mUi->listWidget->setAttribute(Qt::WA_MacShowFocusRect, false);

    const bool caracteristic = type == MarketDatabaseModel::DOCUMENT_CARACTERISTIC;
    addKind(tr("Text caracteristic"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 0);
    addKind(tr("Numeric caracteristic"), AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE, 1);
    if (caracteristic)
        addKind(tr("Text custom caracteristic"), AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE, 2);
    // Must match the delegate's path list, where texture moves from 2 to 3 when the custom text
    // icon precedes it.
    addKind(tr("Texture caracteristic"), AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE, caracteristic ? 3 : 2);

    connect(mUi->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mUi->listWidget, &QListWidget::itemClicked, this, &NewCaracteristicDialog::onItemClicked);
    // The view does not take ownership of a delegate; the dialog is its parent and deletes it.
    mUi->listWidget->setItemDelegate(new NewCaracteristicItemDelegate(this, type));
    mUi->listWidget->setAttribute(Qt::WA_MouseTracking, true);
    setFixedSize(400, 350);
}

NewCaracteristicDialog::~NewCaracteristicDialog()
{
    // Frees the holder of the pointers; the widgets themselves are children of the dialog and go
    // with it.
    delete mUi;
}

QListWidget* NewCaracteristicDialog::listWidget() const
{
    return mUi->listWidget;
}

AttributeCaracteristicProperties::TypeValue NewCaracteristicDialog::selection() const
{
    const QListWidgetItem* item = mUi->listWidget->currentItem();
    if (!item)
        return AttributeCaracteristicProperties::TYPE_TEXTE_VALUE;
    return AttributeCaracteristicProperties::TypeValue(item->data(Qt::UserRole).toInt());
}

void NewCaracteristicDialog::accept()
{
    QDialog::accept();
}

// The click has already made the row current, so a caller that reads selection() after acceptance
// gets the clicked kind.
void NewCaracteristicDialog::onItemClicked(QListWidgetItem* item)
{
    if (item && item->flags().testFlag(Qt::ItemIsEnabled))
        accept();
}

void NewCaracteristicDialog::addKind(const QString& label, AttributeCaracteristicProperties::TypeValue kind,
                                     int iconIndex)
{
    auto* item = new QListWidgetItem(label, mUi->listWidget);
    item->setData(Qt::UserRole, int(kind));
    item->setData(ROLE_ICON, iconIndex);
}
