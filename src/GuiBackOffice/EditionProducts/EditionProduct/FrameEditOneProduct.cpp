/*
 * Hosts the product editor: one form, one document and a set of pages that load, check and save
 * together. The pages in mTabs come and go with the product type and its combinations, while
 * prices and SEO stay in place. Saving validates the pages, then runs inside one transaction: a
 * new product gets its id, the pages write their records, the links between combinations and files
 * follow, and the form's values go last. A failure rolls everything back and leaves the editor
 * modified. Changes made elsewhere are either read again or announced, depending on whether the
 * merchant has unsaved edits.
 */
#include "FrameEditOneProduct.h"

#include "AttributesManager.h"
#include "Button.h"
#include "CombinationList.h"
#include "Document.h"
#include "Errorable.h"
#include "Field.h"
#include "DocumentAttributeGroup.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MainWindowTitleManager.h"
#include "MessageBoxDravo.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "NetSqlTableLocalized.h"
#include "NexaDBView.h"
#include "TabCombinationWidget.h"
#include "TabDematResource.h"
#include "TabEditionCommon.h"
#include "TabDelivery.h"
#include "TabGeneralWidget.h"
#include "TabPrice.h"
#include "QuantityGroupBox.h"
#include "TabQuantity.h"
#include "TabSEO.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableRelation.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"
#include "WidgetManagementAttributes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

FrameEditOneProduct::FrameEditOneProduct(QWidget* parent, FormProduct::TypeProduct type, Document* product)
    : FrameMarketBaseDialog(parent, QString())
{
    // The form exists before any page is built, because the pages bind their fields to it in their
    // constructors.
    mForm = new FormProduct(product, this);
    mForm->loadMultiLangDatas();
    enableSecondaryToolbar();
    enableMultilang();

    mIsNewProduct = !(product && product->id().isValid());
    mTypeProduct = type;
    // For an existing product the stored type wins over the one passed in, which serves only as
    // the fallback.
    if (!mIsNewProduct)
        mTypeProduct = FormProduct::TypeProduct(product->intValue(FormProduct::F_TYPE_PRODUCT, type));

    // Secondary toolbar.
    ToolbarSecondaryFrame* bar = toolbarSecondary();
    Button* save = bar->addSaveButton();
    mButtonSave = save;
    connect(save, &QAbstractButton::clicked, this, &FrameEditOneProduct::saveProperties);
    // The signal's boolean drives the button directly: Save is enabled while the form is modified
    // and disabled once it is marked unmodified.
    connect(mForm, &Form::modified, save, &QWidget::setEnabled);
    save->setEnabled(false);
    bar->addSeparator();
    mButtonPrevious = bar->addButton(tr("Previous"), QString());
    connect(mButtonPrevious, &QAbstractButton::clicked, this, &FrameEditOneProduct::goPreviousProduct);
    bar->addSeparator();
    mButtonNext = bar->addButton(tr("Next"), QString());
    connect(mButtonNext, &QAbstractButton::clicked, this, &FrameEditOneProduct::goNextProduct);
    bar->addSeparator();
    bar->addStretch();
    bar->addSeparator();
    mButtonCombinations = bar->addButton(tr("#bouton active combinations"), QString());
    connect(mButtonCombinations, &QAbstractButton::clicked, this, &FrameEditOneProduct::onSetProductAttributeGroups);
    bar->addSeparator();
    Button* attributes = bar->addButton(QCoreApplication::translate("FrameEditionProducts", "Edit attributes"), QString());
    attributes->setIconSize(QSize(20, 20));
    connect(attributes, &QAbstractButton::clicked, this, &FrameEditOneProduct::editAttributes);

    // Previous / Next follow the row of the products list that opened the editor.
    mButtonPrevious->setEnabled(false);
    mButtonNext->setEnabled(false);
    // Without a list view as parent both buttons stay disabled. In a list of 5, row 0 allows only
    // Next, row 4 only Previous, and row -1 neither.
    if (auto* view = qobject_cast<NexaDBView*>(parent)) {
        const int row = view->virtualRowIndexForPreviousNextButton();
        const int count = view->rowCount();
        mButtonPrevious->setEnabled(row > 0);
        mButtonNext->setEnabled(row >= 0 && row < count - 1);
    }

    // Content.
    auto* content = new QWidget;
    content->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    auto* layoutContent = new QVBoxLayout(content);
    setContentWidget(content);
    if (auto* scroll = findChild<QScrollArea*>())
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mDocument = product;
    if (auto* outer = qobject_cast<QBoxLayout*>(layout()))
        outer->insertSpacing(2, 10);
    mChangedElsewhere = new QLabel(content);
    mChangedElsewhere->setWordWrap(true);
    mChangedElsewhere->hide();
    layoutContent->addWidget(mChangedElsewhere);
    mTabWidget = new QTabWidget(content);
    layoutContent->addWidget(mTabWidget);

    // Tabs: the switchable ones in this order, then prices and SEO, always shown.
    mTabGeneral = new TabGeneralWidget(this, product);
    // The order of these calls fixes each tab's index in mTabs, which updateTab() later uses as
    // the place to insert it.
    addProductTab(mTabGeneral);
    mTabQuantity = new TabQuantity(this, product);
    addProductTab(mTabQuantity);
    mTabCombination = new TabCombinationWidget(this, product);
    addProductTab(mTabCombination);
    connect(mTabCombination, &TabCombinationWidget::declinaisonChanged, mTabCombination,
            &TabEditionCommon::updateTabTitle);
    addProductTab(new TabDelivery(this, product));
    addProductTab(new TabDematResource(this, product));
    // These two are not in mTabs, so updateAllTabs() never hides them; loading and saving reach
    // them as pages of the tab widget.
    mTabWidget->addTab(new TabPrice(this, product), tr("Prices"));
    mTabWidget->addTab(new TabSEO(this, product), tr("SEO tab title"));

    resize(900, 600);
    connect(mForm, &Form::modified, MainWindowTitleManager::instance(), &MainWindowTitleManager::setModificationPending);
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    connect(dispatcher, &GlobalNexaDBEventDispatcher::currentLangChanged, this, &FrameEditOneProduct::onCurrentLangChanged);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::currentLangChanged, this, &FrameEditOneProduct::updateAttributeButton);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::tableDatasChanged, this, &FrameEditOneProduct::onWrittenElsewhere);

    mForm->changeLang(GlobalNexaDBEventDispatcher::currentIdLang());
    // The language is set before this, so that the first loading already fills the fields in the
    // edition language.
    retrieveProperties();
    updateAllTabs();
    // The editor opens on its first page, whichever one the updates above left current.
    mTabWidget->setCurrentIndex(0);
    // retrieveProperties() has just marked the document unmodified, so this comes after it: a new
    // product can be saved without typing anything.
    if (mIsNewProduct)
        mForm->emitModified(true);
    updateTitleWindowProduct();
}

FrameEditOneProduct::~FrameEditOneProduct() = default;

QList<NetSqlRecordFile*> FrameEditOneProduct::list_product_attached_files() const
{
    return mTabGeneral ? mTabGeneral->list_product_attached_files() : QList<NetSqlRecordFile*>();
}

void FrameEditOneProduct::updateMapAttachedFiles()
{
    // Two indexes of the same files: stored links name a file by sql id, while combinations name
    // it by temporary id, which a file has before it is saved.
    mMapAttachedFilesBySqlId.clear();
    mMapAttachedFilesByTempId.clear();
    for (NetSqlRecordFile* file : list_product_attached_files()) {
        mMapAttachedFilesBySqlId.insert(file->nsId().sqlId(), file);
        mMapAttachedFilesByTempId.insert(file->tempId().id(), file);
    }
    // During a save the refresh is put off, as the records are half written; saveProperties()
    // refreshes the table once the save has ended.
    if (mTabCombination && !mWriting)
        mTabCombination->refreshInfosDeclinaisons();
}

TabEditionCommon* FrameEditOneProduct::addProductTab(TabEditionCommon* tab)
{
    mTabWidget->addTab(tab, tab->titleTab());
    mTabs.append(tab);
    return tab;
}

void FrameEditOneProduct::setTabVisible(QWidget* tab, int index, const QString& title, bool visible)
{
    const bool isPage = mTabWidget->indexOf(tab) >= 0;
    if (visible && !isPage) {
        // The page on screen is remembered and restored, so that inserting a tab does not by
        // itself change what the merchant sees.
        QWidget* current = mTabWidget->currentWidget();
        mTabWidget->insertTab(index, tab, title);
        if (current)
            mTabWidget->setCurrentWidget(current);
    } else if (!visible && isPage) {
        if (mTabWidget->currentWidget() == tab)
            mTabWidget->setCurrentIndex(0);
        // removeTab() takes the page out without deleting it, so the tab keeps its contents and
        // can be inserted again later.
        mTabWidget->removeTab(mTabWidget->indexOf(tab));
    }
}

void FrameEditOneProduct::computeVisibilityProductsObjects(VisibilityProductsGuiObjects* vis)
{
    vis->tabsVisibility.clear();
    for (TabEditionCommon* tab : qAsConst(mTabs))
        vis->tabsVisibility.insert(tab, tab->computeTabVisibility());
    vis->combinationsTabVisible = mTabCombination && mTabCombination->computeTabVisibility();
    vis->attributesButtonVisible = mTypeProduct == FormProduct::TYPE_PRODUCT_STANDARD;
    // Quantities are then kept per combination, so this entry overrides the quantity tab's own
    // answer; it must come after the loop that inserted it.
    if (mTabQuantity && vis->combinationsTabVisible)
        vis->tabsVisibility.insert(mTabQuantity, false);
}

void FrameEditOneProduct::updateTab(VisibilityProductsGuiObjects* vis, TabEditionCommon* tab)
{
    const int index = mTabs.indexOf(tab);
    const bool wasOnScreen = mTabWidget->currentWidget() == tab;
    const bool visible = vis->tabsVisibility.value(tab, false);
    setTabVisible(tab, index, tab->titleTab(), visible);
    const int page = mTabWidget->indexOf(tab);
    // The title is refreshed even when the tab was already shown, since it can change with the
    // tab's contents.
    if (page >= 0)
        mTabWidget->setTabText(page, tab->titleTab());
    if (visible && !wasOnScreen)
        mTabWidget->setCurrentWidget(tab);
}

void FrameEditOneProduct::updateAllTabs()
{
    // One result serves all the tabs, so they are shown or hidden from the same state. The
    // quantity tab is told about combinations even while it is hidden.
    VisibilityProductsGuiObjects vis;
    computeVisibilityProductsObjects(&vis);
    for (TabEditionCommon* tab : qAsConst(mTabs))
        updateTab(&vis, tab);
    updateAttributeButton();
    if (mTabQuantity)
        mTabQuantity->updateHasDeclinaison(vis.combinationsTabVisible);
}

void FrameEditOneProduct::updateAttributeButton()
{
    VisibilityProductsGuiObjects vis;
    computeVisibilityProductsObjects(&vis);
    mButtonCombinations->setVisible(vis.attributesButtonVisible);
    if (!vis.attributesButtonVisible)
        return;
    if (!vis.combinationsTabVisible) {
        mButtonCombinations->setText(tr("Activate combinations") + QStringLiteral("..."));
        return;
    }
    // Display names of the product's groups, in the edition language.
    QMap<qint64, QString> names;
    QList<DocumentAttributeGroup> groups;
    if (mDocument && AttributesManager(mDocument->activeSqlDatabase())
                         .getGroupAttributeDocuments(groups, GlobalNexaDBEventDispatcher::currentIdLang())) {
        for (const DocumentAttributeGroup& group : qAsConst(groups))
            names.insert(group.sqlId(), group.localizedName());
    }
    // Groups 4 and 7 named "Size" and "Colour" give "Edit combinations ( Size, Colour)" before
    // translation. If the groups could not be read, the names map is empty and each id adds a
    // blank name.
    QStringList shown;
    for (qint64 id : mTabCombination->currentGroupAttributes())
        shown << names.value(id);
    mButtonCombinations->setText(tr("Edit combinations") + QStringLiteral(" ( ") + shown.join(QStringLiteral(", "))
                                 + QStringLiteral(")"));
}

void FrameEditOneProduct::updateTitleWindowProduct()
{
    // The localized name comes first; without one, a sql id of -1 tells a new product from an
    // untitled one.
    QString title = mDocument ? mDocument->valueString(FormProduct::F_LOC_NAME) : QString();
    if (title.isEmpty())
        title = (mDocument && mDocument->sqlId() != -1) ? tr("Untitled product") : tr("New product");
    setWindowTitle(title);
}

void FrameEditOneProduct::updateInfosListDeclinaison()
{
    if (mTabCombination)
        mTabCombination->refreshInfosDeclinaisons();
}

void FrameEditOneProduct::setStockManaged(bool on)
{
    if (mTabQuantity)
        mTabQuantity->quantityGroupBox()->setChecked(on);
}

void FrameEditOneProduct::reportSaveError(const QString& message)
{
    // Messages are collected rather than shown at once: writeProduct() stops when the list is no
    // longer empty, and saveProperties() shows them after the rollback.
    mSaveErrors << message;
}

void FrameEditOneProduct::onWrittenElsewhere(const QString& table, const QVector<long long>& ids)
{
    // Attributes or their groups renamed, added or removed (their texts count as theirs): the
    // combinations show them as they are now, as after the attributes' window.
    if (table == TableAttribute::TABLE_NAME || table == TableAttributeGroup::TABLE_NAME) {
        if (mTabCombination && !mWriting) {
            mTabCombination->forgetRemovedAttributes();
            updateAllTabs();
        }
        return;
    }
    const long long id = mDocument ? mDocument->sqlId() : -1;
    // Ignores other tables, the editor's own writes, products not yet stored and rows that do not
    // include this one. An empty id list means the rows were not named, so it may concern this
    // product and goes on.
    if (table != TableProduct::TABLE_NAME || mWriting || mIsNewProduct || id <= 0 || (!ids.isEmpty() && !ids.contains(id)))
        return;
    Errorable error;
    // With no unsaved edits the product is simply read again. If that fails, the code goes on to
    // the notice, so the merchant still learns that the screen may be out of date.
    if (!mForm->isModified()) {
        if (mDocument->load(id, &error)) {
            retrieveProperties();
            updateAllTabs();
            updateTitleWindowProduct();
            mChangedElsewhere->hide();
            return;
        }
        LOG_STREAM(1) << "product " << id << " changed elsewhere, not read again: " << error.errorMessage();
    }
    // Rows not named may not be this product: told when what is stored is not what was read.
    if (ids.isEmpty() && !storedDiffers())
        return;
    mChangedElsewhere->setText(tr("This product was changed outside this window (by another program or a synchronisation) "
                                  "while you edited it: what is shown is not what is saved. Save writes what is shown; "
                                  "close without saving and open the product again to see what is saved."));
    mChangedElsewhere->show();
}

bool FrameEditOneProduct::storedDiffers() const
{
    // Reads the product into a second document, so the one being edited is not touched.
    Document stored(mDocument->activeSqlDatabase(), mDocument->typeDocument(), mDocument->id_lang());
    // A product that can no longer be read counts as different, and the notice is shown.
    if (!stored.load(mDocument->sqlId()) || !stored.loadLocalizedDatas(mDocument->loadedLangIds()))
        return true;
    for (const Field* field : mDocument->mainTable()->fields()) {
        // Fields whose role is a server state are left out, as a difference there is not a change
        // to the product's contents.
        if (!FieldRoles::isServerState(field->role())
            && stored.mainRecord().value(field->name()) != mDocument->mainRecord().value(field->name()))
            return true;
    }
    const NetSqlTableLocalized* texts = mDocument->localizedTable();
    for (const Field* field : texts ? texts->fields() : QList<Field*>()) {
        // The row's own identifiers are skipped too; the remaining texts are compared in every
        // language the editor has loaded.
        if (field->role() == FieldRole::RowId || field->role() == FieldRole::Unid || FieldRoles::isServerState(field->role()))
            continue;
        for (long long lang : mDocument->loadedLangIds()) {
            if (stored.localizedValue(field->name(), lang) != mDocument->localizedValue(field->name(), lang))
                return true;
        }
    }
    return false;
}

void FrameEditOneProduct::retrieveProperties()
{
    mForm->retrieveValues();
    for (int i = 0; i < mTabWidget->count(); ++i) {
        if (auto* tab = qobject_cast<TabEditionCommon*>(mTabWidget->widget(i)))
            tab->retrieveProperties();
    }
    // Comes last, because filling the fields and ticking lists can itself signal a modification.
    mForm->setDocumentUnmodified();
}

bool FrameEditOneProduct::saveProperties()
{
    // Nothing to write counts as success, so accept() closes an unmodified editor.
    if (!mForm->isModified())
        return true;
    if (!mForm->validate(this, true))
        return false;

    // The pages are listed once, so the same set is validated, written and shown again. Hidden
    // tabs are not pages and are therefore not validated.
    QList<TabEditionCommon*> pages;
    for (int i = 0; i < mTabWidget->count(); ++i) {
        if (auto* tab = qobject_cast<TabEditionCommon*>(mTabWidget->widget(i)))
            pages << tab;
    }
    for (TabEditionCommon* tab : qAsConst(pages)) {
        if (!tab->validate())
            return false;
    }

    mSaveErrors.clear();
    // Whether it is saved or not, the combinations table is refreshed below.
    mWriting = true;
    // While mWriting is set, the notifications caused by this save are not taken for changes made
    // elsewhere. It is cleared before the refreshes below, which would otherwise be skipped.
    const bool saved = writeProduct(pages);
    mWriting = false;
    updateTitleWindowProduct();
    if (!saved) {
        // Nothing was written and the pages are back as before: the editor stays modified so
        // that the next save writes everything again.
        if (mSaveErrors.isEmpty())
            mSaveErrors << tr("The product could not be saved.");
        updateMapAttachedFiles();
        mForm->emitModified(true);
        MessageBoxDravo::warning(this, QString(), mSaveErrors.join(QLatin1Char('\n')), QMessageBox::Ok);
        return false;
    }
    for (TabEditionCommon* tab : qAsConst(pages))
        tab->showSavedProperties();
    // Comes after the pages have shown their stored values, since rewriting the fields can mark
    // the form as modified.
    mForm->setDocumentUnmodified();
    // The combinations table reads the stock as stored: it shows the quantities just saved.
    updateInfosListDeclinaison();
    return true;
}

bool FrameEditOneProduct::writeProduct(const QList<TabEditionCommon*>& pages)
{
    const LocalSqlDatabase* database = mDocument->activeSqlDatabase();
    // Saved whole or not at all: the many saves inside take no savepoint each.
    TransactionSqlToken token(database, QStringLiteral("product editor save"), TransactionSqlToken::WholeOrNothing);
    // The token is not active when the transaction could not be opened. A lock held by another
    // program gets its own message; otherwise the caller supplies a general one.
    if (!token.isActive()) {
        if (token.lockedElsewhere())
            reportSaveError(tr("The product could not be saved. %1 Your changes are still here: save them again once "
                               "the other program has finished.")
                                .arg(TransactionSqlToken::lockedElsewhereMessage()));
        return false;
    }
    // Rolled back, the document is again as before the save (a new one without sql id).
    Document before;
    // The copy is taken before the first save, so a rollback also gives a new product its missing
    // sql id back and the next attempt inserts it again.
    before.copyDoc(*mDocument);
    TransactionSqlToken::whenFinished(database, this, nullptr, [this, before] { mDocument->copyDoc(before); });

    // A new product needs its id before the tabs link records to it.
    if (mDocument->sqlId() == -1 && !mDocument->saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "first save of the product failed";
        return false;
    }

    mDocument->setValue(FormProduct::F_TYPE_PRODUCT, int(mTypeProduct));
    if (mIsNewProduct)
        mDocument->setValue(TableProduct::F_NEW_PRODUCT_DATETIME, qint64(QDateTime::currentMSecsSinceEpoch()));

    // Taken now: the combinations tab's save makes its stored combinations the current ones.
    const QList<PairTempID> oldPairs =
        mTabCombination ? mTabCombination->storedCombinations().listTempIDRelationWithFiles() : QList<PairTempID>();
    QList<TabEditionCommon*> writers = pages;
    // A hidden combinations tab is not among the pages, yet it must still write, for instance when
    // its combinations have just been removed.
    if (mTabCombination && !pages.contains(mTabCombination))
        writers << mTabCombination;
    for (TabEditionCommon* tab : qAsConst(writers)) {
        // The first page that reports an error ends the save. Returning without commit() leaves
        // the transaction to be rolled back.
        tab->saveProperties();
        if (!mSaveErrors.isEmpty())
            return false;
    }
    if (mTabCombination) {
        // Runs after the pages, because a link needs the sql ids that new combinations and files
        // receive when they are saved.
        saveCombinationFileLinks(oldPairs);
        if (!mSaveErrors.isEmpty())
            return false;
    }

    if (!mForm->saveValues(false)) {
        LOG_STREAM(2) << "saving the product's values failed";
        return false;
    }
    if (!mDocument->saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "saving the product's values failed";
        return false;
    }
    return token.commit();
}

QString FrameEditOneProduct::relationKey(qint64 combinationTempId, qint64 fileTempId)
{
    // The separator keeps pairs apart: 12 and 7 give "12_7", while 1 and 27 give "1_27"; without
    // it both would be "127".
    return QString::number(combinationTempId) + QLatin1Char('_') + QString::number(fileTempId);
}

QMap<QString, RelationRecord*> FrameEditOneProduct::computeMapRelations(
    QList<RelationRecord>& relations, const QMap<qint64, AttrCombination*>& combinationsBySqlId)
{
    QMap<QString, RelationRecord*> map;
    // The map points into the caller's list, so that list must not be appended to or reduced while
    // the map is in use. A link whose combination or file is unknown is logged and left out.
    for (RelationRecord& relation : relations) {
        const AttrCombination* combination = combinationsBySqlId.value(relation.link_id1());
        const NetSqlRecordFile* file = mMapAttachedFilesBySqlId.value(relation.link_id2());
        if (!combination || !file) {
            LOG_STREAM(4) << "decl && rec_file ! decl=" << (combination != nullptr) << " rec_file=" << (file != nullptr);
            continue;
        }
        map.insert(relationKey(combination->mTempId.id(), file->tempId().id()), &relation);
    }
    return map;
}

void FrameEditOneProduct::saveCombinationFileLinks(const QList<PairTempID>& oldPairs)
{
    // This local copy must outlive combinationsBySqlId, whose pointers lead into it.
    QList<AttrCombination> combinations = mTabCombination->combinations().list();
    DeltaPairTempID delta;
    // Compares the pairs taken before the pages were saved with the current ones. From (12, 7),
    // (12, 9) to (12, 9), (12, 10), the pair (12, 7) is the removed one, handled at the end.
    VolatilTempIDManager::compare(oldPairs, mTabCombination->combinations().listTempIDRelationWithFiles(), delta);

    const LocalSqlDatabase* database = mDocument->activeSqlDatabase();
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const Table* combinationTable = model ? model->getNsTable(TableDeclinaison::TABLE_NAME) : nullptr;
    const Table* productTable = model ? model->getNsTable(TableProduct::TABLE_NAME) : nullptr;
    const Table* filesTable = productTable ? TableResourceFile::tableAttachFile(productTable) : nullptr;
    // Without this table no new link can be built, but existing links still get their positions
    // and removed ones are still trashed.
    const TableRelation* relationTable =
        combinationTable && filesTable ? GenericDocumentManager::searchTableRelation(model, combinationTable, filesTable) : nullptr;
    if (!relationTable)
        LOG_STREAM(4) << "(tbl_rel_decl_file==0)";

    QMap<qint64, AttrCombination*> combinationsBySqlId;
    for (AttrCombination& combination : combinations)
        combinationsBySqlId.insert(combination.mDocumentCombination.sqlId(), &combination);

    // Both are references into the combinations tab, so the changes below take effect there at
    // once; hence the copies that a rollback puts back.
    QList<RelationRecord>& current = mTabCombination->fileRelations();
    QList<RelationRecord>& stored = mTabCombination->storedFileRelations();
    const QList<RelationRecord> currentBefore = current;
    const QList<RelationRecord> storedBefore = stored;
    TransactionSqlToken::whenFinished(database, this, nullptr, [this, currentBefore, storedBefore] {
        mTabCombination->fileRelations() = currentBefore;
        mTabCombination->storedFileRelations() = storedBefore;
    });

    // New links become records (saved below with their position).
    const QMap<QString, RelationRecord*> existing = computeMapRelations(stored, combinationsBySqlId);
    for (const AttrCombination& combination : qAsConst(combinations)) {
        for (const VolatilTempID& fileId : combination.mFilesTempIds) {
            if (existing.contains(relationKey(combination.mTempId.id(), fileId.id())) || !relationTable)
                continue;
            const qint64 idDecl = combination.mDocumentCombination.sqlId();
            const NetSqlRecordFile* file = mMapAttachedFilesByTempId.value(fileId.id());
            const qint64 idFile = file ? file->nsId().sqlId() : -1;
            if (idDecl < 0)
                LOG_STREAM(4) << "RelationRecord save idDecl==-1";
            if (idFile < 0)
                LOG_STREAM(4) << "RelationRecord save idFile==-1";
            // A link needs both stored ids; when either is missing it is skipped, and the log
            // above says which.
            if (idDecl < 0 || idFile < 0)
                continue;
            RelationRecord record(relationTable, database);
            record.setValue(relationTable->fieldLinkTable1()->name(), idDecl);
            record.setValue(relationTable->fieldLinkTable2()->name(), idFile);
            current.append(record);
        }
    }

    // Every link gets its position in its combination's file list.
    const QMap<QString, RelationRecord*> links = computeMapRelations(current, combinationsBySqlId);
    for (const AttrCombination& combination : qAsConst(combinations)) {
        for (int i = 0; i < combination.mFilesTempIds.count(); ++i) {
            const qint64 fileId = combination.mFilesTempIds.at(i).id();
            const QString key = relationKey(combination.mTempId.id(), fileId);
            RelationRecord* record = links.value(key);
            if (!mMapAttachedFilesByTempId.value(fileId))
                LOG_STREAM(4) << "rec_file nuull";
            if (!record) {
                LOG_STREAM(4) << "rec nuull key=" << key;
                continue;
            }
            // The position is the index in the combination's list: files 9 and 10, in that order,
            // get 0 and 1. Only links that were modified, by a new position or by being new, are
            // written.
            record->setPosition(i);
            if (record->modified() && !record->saveAndMarkAsUpdated()) {
                LOG_STREAM(4) << "rec.saveAndMarkAsUpdated()";
                reportSaveError(tr("The images of a combination could not be saved."));
            }
        }
    }

    // Removed links are trashed and leave the lists.
    QSet<const RelationRecord*> trashed;
    for (const PairTempID& pair : qAsConst(delta.removed)) {
        RelationRecord* record = links.value(relationKey(pair.first, pair.second));
        if (!record)
            continue;
        // Only a link that was really trashed leaves the list; a failure is reported and makes
        // writeProduct() give up.
        if (record->removeAndMarkAsTrashed()) {
            trashed.insert(record);
        } else {
            LOG_STREAM(4) << "rec.removeAndMarkAsTrashed()";
            reportSaveError(tr("The images of a combination could not be saved."));
        }
    }
    // Goes from the end, so that removing an entry does not shift the indexes still to be visited.
    for (int i = current.count() - 1; i >= 0; --i) {
        if (trashed.contains(&current.at(i)))
            current.removeAt(i);
    }
    // The current links become the stored ones, against which the next save looks for new links.
    stored = current;
}

void FrameEditOneProduct::goPreviousProduct()
{
    // Set before accept(), which saves first and puts the value back to 0 if the save fails.
    mRelativeIndexProductToOpen = -1;
    accept();
}

void FrameEditOneProduct::goNextProduct()
{
    mRelativeIndexProductToOpen = 1;
    accept();
}

void FrameEditOneProduct::editAttributes()
{
    WidgetManagementAttributes dialog(this);
    // The window writes at once, whatever way it is closed.
    dialog.exec();
    if (!mTabCombination)
        return;
    // Removed attributes are dropped first, because the tabs and the button text updated next are
    // worked out from the combinations that remain.
    mTabCombination->forgetRemovedAttributes();
    updateAllTabs();
}

void FrameEditOneProduct::onCurrentLangChanged()
{
    mForm->changeLang(GlobalNexaDBEventDispatcher::currentIdLang());
}

void FrameEditOneProduct::onSetProductAttributeGroups()
{
    // A false answer from the choice leaves the tabs as they are.
    if (!mTabCombination || !mTabCombination->chooseProductAttributeGroups())
        return;
    updateAllTabs();
    VisibilityProductsGuiObjects vis;
    computeVisibilityProductsObjects(&vis);
    // Looked up again after the choice, which may have left the product without combinations and
    // so without that tab.
    if (vis.combinationsTabVisible)
        mTabWidget->setCurrentWidget(mTabCombination);
}

void FrameEditOneProduct::accept()
{
    if (!saveProperties()) {
        // A failed Previous/Next must not make a later OK open the neighbouring product.
        mRelativeIndexProductToOpen = 0;
        return;
    }
    FrameMarketBaseDialog::accept();
}

QString FrameEditOneProduct::editedWorkName() const
{
    // Gives a short description in fixed English: an id of 42 and the name Mug give product 42
    // "Mug".
    if (!mDocument || mDocument->sqlId() == -1)
        return QStringLiteral("a new product");
    return QStringLiteral("product %1 \"%2\"").arg(mDocument->sqlId()).arg(mDocument->valueString(FormProduct::F_LOC_NAME));
}

void FrameEditOneProduct::reject()
{
    // When the question is answered in a way that forbids leaving, the window stays open and the
    // edits are kept. Otherwise the form is cancelled before the dialog closes.
    if (mForm->isModified() && !askSaveBeforeLeaving(tr("Save changes before quit ?")))
        return;
    mForm->cancel();
    FrameMarketBaseDialog::reject();
}
