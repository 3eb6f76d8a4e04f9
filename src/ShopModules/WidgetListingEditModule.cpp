/*
 * Shows the stored module rows of one type as icons and lets the merchant add, edit and remove
 * them. ViewModules reads the rows in refresh() and asks its listing for one item per row; the
 * base listing makes a ModuleIconItem, which takes its text from a delegate or from displayName().
 * addNewModule() is the longest path: choose a module, add a row, write default settings, edit,
 * commit, and take the row out again when a step fails. A row is tied to its module by the id in
 * F_KEYFILE.
 */
#include "WidgetListingEditModule.h"

#include "ChoiceModuleDialog.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "EditModuleDialog.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "ModuleSettings.h"
#include "ModuleShop.h"
#include "SystemTables.h"
#include "ViewButtonBox.h"
#include "TransactionSqlToken.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The module of a row, its settings read from the row; false when the module is not
// registered or the settings cannot be read.
bool bindProcessor(DocumentModuleProcessor& processor, const Document* row)
{
    // The module has to be set before its settings can be read from the row; an unregistered one
    // ends the attempt at the first call.
    return processor.initializeModule(row->valueString(TableGeneratedCode::F_KEYFILE))
           && processor.initializeModuleFromDoc(const_cast<Document*>(row));
}

} // namespace

WidgetListingEditModule::WidgetListingEditModule(QWidget* parent, ModuleShopManager::TypeShopModule type)
    : QWidget(parent)
    , mType(type)
    , mMinimumSizeDialog(-1, -1)
    , mMessageNoModule(QStringLiteral("No modules available !"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    mView = new ViewModules(this, type);
    mView->setItemSizeHint(QSize(100, 70));
    row->addWidget(mView, 1);

    auto* buttons = new QVBoxLayout();
    auto* add = new QPushButton(tr("Add"), this);
    add->setObjectName(QStringLiteral("bt_add_module"));
    auto* edit = new QPushButton(tr("Edit"), this);
    edit->setObjectName(QStringLiteral("bt_edit_module"));
    auto* remove = new QPushButton(tr("Remove"), this);
    remove->setObjectName(QStringLiteral("bt_remove_module"));
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch();
    row->addLayout(buttons);

    mButtonBox = new ViewButtonBox(this);
    mButtonBox->connectWidgetSelection(mView);
    mButtonBox->addButton(ViewButtonBox::ROLE_EDIT, edit);
    mButtonBox->addButton(ViewButtonBox::ROLE_REMOVE, remove);
    // Adding goes through the choice of a module, not the view's plain new row.
    connect(add, &QPushButton::clicked, this, &WidgetListingEditModule::addNewModule);
    connect(mView, &MoveableIconView::modified, this, &WidgetListingEditModule::modified);
}

void WidgetListingEditModule::setItemDelegate(ViewModuleItemDelegate* delegate)
{
    // Items pick their text in load(), so those already shown are loaded again to take their names
    // from the new delegate.
    mDelegate = delegate;
    for (DocumentMoveableIconItem* item : mView->documentItems())
        item->load();
}

MainIconItem* WidgetListingEditModule::newInstanceOfMainItem(MainItemDocView* view)
{
    return new ModuleIconItem(view, this);
}

void WidgetListingEditModule::refreshList()
{
    mView->refresh();
}

void WidgetListingEditModule::addNewModule()
{
    ModuleShopManager manager;
    QStringList excluded;
    // Only modules that are unique and already in the view are left out. With a unique A and an
    // ordinary B both present, A is excluded and B can be added again.
    for (const ModuleShop* module : mView->modules()) {
        if (module->isUnique())
            excluded << module->idModule();
    }
    bool available = false;
    // Looks for at least one module still on offer, so that the choice dialog does not open with
    // nothing to choose.
    for (const ModuleShop* module : manager.listModules(mType))
        available = available || !excluded.contains(module->idModule());
    if (!available) {
        MessageBoxDravo::information(this, QString(), mMessageNoModule, QMessageBox::Ok);
        return;
    }

    ChoiceModuleDialog choice(this, mType, excluded);
    choice.setWindowTitle(mTitleDialog);
    // The size starts as -1 by -1, which leaves the dialog its own minimum until both sides have
    // been set.
    if (mMinimumSizeDialog.width() >= 0 && mMinimumSizeDialog.height() >= 0)
        choice.setMinimumSize(mMinimumSizeDialog);
    if (choice.exec() != QDialog::Accepted)
        return;
    ModuleShop* module = manager.module(choice.selectedId());
    if (!module)
        return;
    // This compares pointers taken from two ModuleShopManager objects, so it relies on both giving
    // the same ModuleShop for an id.
    if (module->isUnique() && mView->modules().contains(module)) {
        MessageBoxDravo::information(this, QString(), tr("Only one module of type %1").arg(module->label(ModuleShop::LABEL_NAME)),
                                     QMessageBox::Ok);
        return;
    }

    MainIconItem* item = mView->addDocument();
    if (!item)
        return;
    // Kept because each failing step below uses this key to take the new row out of the view
    // again.
    const QString key = item->key();
    Document* row = item->document();
    DocumentModuleProcessor processor;
    if (!processor.initializeModule(module->idModule())) {
        mView->removeItemSilently(key);
        return;
    }
    // getDocuments() filters on the processor type and the group, so a row without them would drop
    // out of the list at the next refresh. F_KEYFILE is how the module is found again.
    row->setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, processor.typeGenCodeProcessor());
    row->setValue(TableGeneratedCode::F_TYPE_GROUP, module->typeModule());
    row->setValue(TableGeneratedCode::F_KEYFILE, module->idModule());
    // The defaults go into the row before the dialog opens, so that it has settings to read.
    if (!DocumentGenCodeProcessor::saveValues(row, processor.moduleSettings())) {
        LOG_STREAM(2) << "addNewModule: default settings of " << module->idModule() << " can't be written";
        mView->removeItemSilently(key);
        return;
    }
    item->loadFromDatabase();
    item->load();

    if (!mView->editItem(item)) {
        // Cancelled: nothing was stored.
        mView->removeItemSilently(key);
        return;
    }
    if (!mView->commitChangementDocuments()) {
        MessageBoxDravo::warning(this, QString(), TransactionSqlToken::explained(tr("The module could not be saved.")),
                                 QMessageBox::Ok);
        mView->removeItemSilently(key);
        return;
    }
    // The edit may have changed the name, so the icon's text is read again. modified() is sent
    // last, once the row is stored.
    item->load();
    mView->selectNewItem(item);
    mView->emitModified();
}

bool WidgetListingEditModule::confirmRemoval(const QList<MoveableIconItem*>& items)
{
    // The base version is named outright: a plain confirmDeleteItems() would reach the override in
    // ViewModules, which calls this method again without end.
    return mView->MoveableIconView::confirmDeleteItems(items);
}

ViewModules::ViewModules(WidgetListingEditModule* listing, ModuleShopManager::TypeShopModule type)
    : MainItemDocView(listing, DocumentInfos::DOCUMENT_GENERATED_CODE, -1)
    , mListing(listing)
    , mType(type)
{
    setDisplayMode(1);
    // A first value only: WidgetListingEditModule sets 100 by 70 right after creating the view.
    setItemSizeHint(QSize(300, 150));
    setAutoCommit(true);
}

QList<const ModuleShop*> ViewModules::modules() const
{
    QList<const ModuleShop*> list;
    ModuleShopManager manager;
    for (DocumentMoveableIconItem* item : documentItems()) {
        const ModuleShop* module = manager.module(item->document()->valueString(TableGeneratedCode::F_KEYFILE));
        // Rows whose module is not found are skipped, and two rows of the same module give one
        // entry.
        if (module && !list.contains(module))
            list << module;
    }
    return list;
}

QList<Document> ViewModules::getDocuments() const
{
    QList<Document> rows;
    QList<Document> all;
    if (!database() || !GenericDocumentManager(database()).getDocuments(typeDocument(), all, idLang(), true)) {
        LOG_STREAM(2) << "get group Documents";
        return rows;
    }
    for (const Document& row : qAsConst(all)) {
        // The manager was asked by document type and language only, so rows of other processors
        // and other module types are dropped here.
        if (row.intValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, -1) == DocumentModuleProcessor::TYPE_PROCESSSOR_MODULE
            && row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == mType)
            rows << row;
    }
    return rows;
}

void ViewModules::refresh()
{
    clear();
    // Reloading follows the editing language.
    if (idLang() != GlobalNexaDBEventDispatcher::currentIdLang())
        MainItemDocView::refreshLangs();
    for (const Document& row : getDocuments()) {
        MainIconItem* item = newInstanceOfMainItem();
        // The item gets its own copy, as the list being read lasts no longer than this loop.
        // load() comes last because it builds the name from the filled document.
        item->document()->copyDoc(row);
        item->document()->setIdLang(idLang());
        addItem(item);
        item->loadFromDatabase();
        item->load();
    }
}

MainIconItem* ViewModules::newInstanceOfMainItem()
{
    // Going through the listing's virtual factory lets a derived listing supply its own kind of
    // item.
    return mListing->newInstanceOfMainItem(this);
}

bool ViewModules::editItem(MainIconItem* item)
{
    EditModuleDialog dialog(this, item);
    if (!dialog.settingsRead()) {
        warnUnreadableSettings();
        return false;
    }
    // A module without a form counts as accepted, which lets addNewModule() store it with its
    // default settings.
    if (!dialog.isValidModuleWidget())
        return true;
    return dialog.exec() == QDialog::Accepted;
}

void ViewModules::warnUnreadableSettings()
{
    MessageBoxDravo::warning(this, QString(), tr("The settings of this module can't be read: it can't be edited."),
                             QMessageBox::Ok);
}

void ViewModules::autoCommitFailed()
{
    // The removals that were not stored are given up at once; reloading and telling the merchant
    // wait for the event loop.
    discardPendingRemovals();
    // Once the event that made the change is over: its item may be on the call stack.
    QTimer::singleShot(0, this, [this] {
        // Reloading comes first, so the stored rows already stand behind the message. With the
        // view as the timer's context, nothing runs if the view is deleted before.
        refresh();
        MessageBoxDravo::warning(this, QString(),
                                 TransactionSqlToken::explained(tr("The change could not be saved; the modules are shown as stored.")),
                                 QMessageBox::Ok);
    });
}

bool ViewModules::confirmDeleteItems(const QList<MoveableIconItem*>& items)
{
    return mListing ? mListing->confirmRemoval(items) : MoveableIconView::confirmDeleteItems(items);
}

bool ViewModules::editDocumentItem(DocumentMoveableIconItem* item)
{
    auto* main = qobject_cast<MainIconItem*>(item);
    if (!main)
        return false;
    DocumentModuleProcessor processor;
    if (!processor.initializeModule(main->document()->valueString(TableGeneratedCode::F_KEYFILE))) {
        // A module this program does not have.
        warnUnreadableSettings();
        return false;
    }
    // Tested here because editItem() returns true for a module without a form and would tell the
    // merchant nothing.
    if (!processor.module()->hasWidgetSettings()) {
        MessageBoxDravo::information(this, QString(), tr("No config available for this element !"), QMessageBox::Ok);
        return false;
    }
    return editItem(main);
}

void ViewModules::addDocumentRequested()
{
    // An add request made in the view takes the same path as the Add button, so the choice of a
    // module is not skipped.
    mListing->addNewModule();
}

ViewModuleItemDelegate::ViewModuleItemDelegate(QObject* parent)
    : QObject(parent)
{
}

QString ViewModuleItemDelegate::label(const DocumentMoveableIconItem* item) const
{
    return item ? displayName(item->document()) : QString();
}

QString ViewModuleItemDelegate::displayName(const Document* row)
{
    DocumentModuleProcessor processor;
    // A row whose settings can't be read gets an empty name too, even when it has one of its own
    // stored.
    if (!bindProcessor(processor, row))
        return QString();
    const QString name = row->valueString(TableGeneratedCodeLocalized::F_LOC_NAME);
    return name.isEmpty() ? processor.module()->label(ModuleShop::LABEL_NAME) : name;
}

ModuleIconItem::ModuleIconItem(MainItemDocView* view, WidgetListingEditModule* listing)
    : MainIconItem(view)
    , mListing(listing)
    , mLabel(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    // The merchant's own name of the row, as typed.
    mLabel->setTextFormat(Qt::PlainText);
    mLabel->setWordWrap(true);
    // Clicks pass through the label to the item beneath, which would not get them directly
    // otherwise.
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mLabel);
}

void ModuleIconItem::load()
{
    // Both pointers clear themselves when their object is deleted; the name then comes straight
    // from displayName().
    ViewModuleItemDelegate* delegate = mListing ? mListing->itemDelegate() : nullptr;
    mLabel->setText(delegate ? delegate->label(this) : ViewModuleItemDelegate::displayName(document()));
}
