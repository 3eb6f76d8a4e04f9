#pragma once
// The choice of a module kind to add: the registered modules of one type, in registry order,
// less those left out, each drawn with its icon, name and description.
#include "Dialog.h"
#include "ModuleShopManager.h"

#include <QItemDelegate>
#include <QListWidget>
#include <QMetaType>
#include <QPointer>
#include <QStringList>

class ModuleShop;

// The choice list's items carry their module.
Q_DECLARE_METATYPE(ModuleShop*)

class ChoiceModuleDialog : public Dialog
{
    Q_OBJECT
public:
    ChoiceModuleDialog(QWidget* parent, ModuleShopManager::TypeShopModule type, const QStringList& excludedIds);

    // The id of the module chosen, once accepted; empty before.
    QString selectedId() const { return mSelectedId; }
    QListWidget* listWidget() const { return mList; }

public slots:
    void refresh();
    // Keeps the dialog open while no module is chosen.
    void accept() override;

private:
    QPointer<QListWidget> mList;
    ModuleShopManager::TypeShopModule mType;
    QStringList mExcludedIds;
    QString mSelectedId;
};

// Draws each entry of the module choice list as its module paints itself.
class ModuleItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit ModuleItemDelegate(QListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
