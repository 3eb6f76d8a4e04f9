#pragma once
// The listing of the module rows of one module type (payment methods, delivery ways, tax
// rules): a document view of the rows with buttons to add, edit and remove. Adding offers the
// registered modules of the type that may still be added, then opens the new row's settings;
// every change is committed as it is made.
#include "MainIconItem.h"
#include "MainItemDocView.h"
#include "ModuleShopManager.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class ModuleShop;
class ViewButtonBox;
class ViewModuleItemDelegate;
class ViewModules;

class WidgetListingEditModule : public QWidget
{
    Q_OBJECT
public:
    WidgetListingEditModule(QWidget* parent, ModuleShopManager::TypeShopModule type);

    ModuleShopManager::TypeShopModule typeModule() const { return mType; }
    ViewModules* view() const { return mView; }
    ViewButtonBox* buttonBox() const { return mButtonBox; }

    void setTitleNewComponentDialog(const QString& title) { mTitleDialog = title; }
    void setMinimumSizeDialogAddNewModule(const QSize& size) { mMinimumSizeDialog = size; }
    void setMessageNoAvailableModule(const QString& message) { mMessageNoModule = message; }
    // The delegate names the items of the base listing (it stays owned by its parent).
    void setItemDelegate(ViewModuleItemDelegate* delegate);
    ViewModuleItemDelegate* itemDelegate() const { return mDelegate; }

    // The view's item factory: the base gives an item showing the row's name.
    virtual MainIconItem* newInstanceOfMainItem(MainItemDocView* view);
    // Asks before `items` are removed; the base asks the view's common question.
    virtual bool confirmRemoval(const QList<MoveableIconItem*>& items);

signals:
    void modified();

public slots:
    void refreshList();
    // Offers the modules that may still be added; the chosen one is added, its settings
    // edited, and the row stored only when the edit is accepted.
    void addNewModule();

private:
    ModuleShopManager::TypeShopModule mType;
    ViewModules* mView = nullptr;
    ViewButtonBox* mButtonBox = nullptr;
    QPointer<ViewModuleItemDelegate> mDelegate;
    QSize mMinimumSizeDialog;
    QString mTitleDialog;
    QString mMessageNoModule;
};

// The module rows of one type, in their stored order; auto-committed.
class ViewModules : public MainItemDocView
{
    Q_OBJECT
public:
    ViewModules(WidgetListingEditModule* listing, ModuleShopManager::TypeShopModule type);

    WidgetListingEditModule* listing() const { return mListing; }
    // The distinct modules the view's rows use.
    QList<const ModuleShop*> modules() const;
    // The module rows of the view's type in the view's language; empty (logged) when they
    // cannot be read.
    QList<Document> getDocuments() const;

    MainIconItem* newInstanceOfMainItem() override;
    // Opens the item's settings dialog; true when it was accepted or the module has no form.
    // Settings that can't be read are told instead (false).
    bool editItem(MainIconItem* item) override;

public slots:
    void refresh() override;

protected:
    // The listing asks the question: it knows what the rows stand for.
    bool confirmDeleteItems(const QList<MoveableIconItem*>& items) override;
    // Editing a module without a settings form tells so instead.
    bool editDocumentItem(DocumentMoveableIconItem* item) override;
    void addDocumentRequested() override;
    // Shows the rows as stored again and tells the merchant, from the event loop.
    void autoCommitFailed() override;

private:
    void warnUnreadableSettings();

    WidgetListingEditModule* mListing;
    ModuleShopManager::TypeShopModule mType;
};

// Names the items of a module view: the merchant's name of the row in the view's language,
// or the module's own name.
class ViewModuleItemDelegate : public QObject
{
    Q_OBJECT
public:
    explicit ViewModuleItemDelegate(QObject* parent);

    virtual QString label(const DocumentMoveableIconItem* item) const;
    // The row's "loc_name" when it has one, else its module's name; empty for a row whose
    // module is not registered.
    static QString displayName(const Document* row);
};

// The base item of a module listing: the row's name, as its delegate gives it.
class ModuleIconItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit ModuleIconItem(MainItemDocView* view, WidgetListingEditModule* listing);

    void load() override;

private:
    QPointer<WidgetListingEditModule> mListing;
    class QLabel* mLabel;
};
