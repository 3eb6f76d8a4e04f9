#pragma once
// Asks which kind of values a new characteristic or attribute group holds; a click on a kind
// chooses it. The custom text kind is offered for characteristics only. The kinds are painted
// as large rows with an icon, blue under the mouse.

#include "AttributeCaracteristicProperties.h"
#include "Dialog.h"
#include "DocumentID.h"

#include <QItemDelegate>
#include <QList>
#include <QPixmap>
#include <QSize>

class QListWidget;
class QListWidgetItem;
namespace Ui {
class NewCaracteristicDialog;
}

class NewCaracteristicItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    NewCaracteristicItemDelegate(QObject* parent, DocumentID::TypeDocument type);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The icon drawn for an icon index (null when out of range).
    QPixmap icon(int index, bool highlighted) const;

private:
    DocumentID::TypeDocument mType;
    QList<QPixmap> mIcons;
    QList<QPixmap> mIconsHighlighted;
    QSize mIconSize = QSize(70, 70);
};

class NewCaracteristicDialog : public Dialog
{
    Q_OBJECT
public:
    NewCaracteristicDialog(QWidget* parent, DocumentID::TypeDocument type);
    ~NewCaracteristicDialog() override;

    // The kind of the current row; TYPE_TEXTE_VALUE when no row is current.
    AttributeCaracteristicProperties::TypeValue selection() const;
    QListWidget* listWidget() const;

public slots:
    void accept() override;
    void onItemClicked(QListWidgetItem* item);

private:
    void addKind(const QString& label, AttributeCaracteristicProperties::TypeValue kind, int iconIndex);

    Ui::NewCaracteristicDialog* mUi;
    DocumentID::TypeDocument mType;
};
