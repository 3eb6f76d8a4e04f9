/*
 * Edits a product's combinations in memory and writes them within the editor's save.
 * retrieveProperties() loads an edited list and a stored copy of it; generating, editing, removing
 * and choosing the default act on the edited list and then on the table, and saveProperties()
 * writes the difference between the two lists before making them equal again. Table rows and list
 * entries are matched by the combination's signature key, so sorting the table doesn't disturb the
 * link. The attribute groups follow the same scheme, and changing them clears the combinations.
 */
#include "TabCombinationWidget.h"

#include "AttributesManager.h"
#include "CombinationComputation.h"
#include "CombinationHelper.h"
#include "DocumentAttributeGroup.h"
#include "DocumentDef.h"
#include "DocumentDeclinaison.h"
#include "EditCombinationDialog.h"
#include "Field.h"
#include "FormDeclinaison.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "ProductPrices.h"
#include "RelationRecordComputation.h"
#include "SelectAttributesDialog.h"
#include "SelectGroupAttributesDialog.h"
#include "TableCombinationWidget.h"
#include "TableProduct.h"
#include "TableRelation.h"
#include "TableResourceFile.h"
#include "ViewButtonBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TabCombinationWidget::TabCombinationWidget(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
{
    // Made before the table, which takes the form in its constructor.
    mFormDeclinaison = new FormDeclinaison(nullptr, this);

    auto* layout = new QVBoxLayout(this);
    mLabelInfo = new QLabel(this);
    mLabelInfo->setWordWrap(true);
    mLabelInfo->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(mLabelInfo);
    mCheckStockManaged = new QCheckBox(tr("Manage the stock of the combinations"), this);
    mCheckStockManaged->setObjectName(QStringLiteral("check_stock_managed"));
    layout->addWidget(mCheckStockManaged, 0, Qt::AlignLeft);
    // Switched through the editor, so that the product and its quantity page follow; saved with
    // the product.
    connect(mCheckStockManaged, &QAbstractButton::clicked, this, [this](bool on) {
        // setChecked() doesn't emit clicked, so onQuantityActivate() and retrieveProperties() can
        // set the box without coming back here.
        if (mFrameEdit)
            mFrameEdit->setStockManaged(on);
    });

    auto* row = new QHBoxLayout;
    mTable = new TableCombinationWidget(this, mFrameEdit, mFormDeclinaison);
    mTable->setSizePolicy(mTable->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    row->addWidget(mTable, 1);
    connect(mTable->add_new_combination(), &QAbstractButton::clicked, this,
            &TabCombinationWidget::addNewGeneratedDeclinaisons);
    connect(mTable, &TableCombinationWidget::selectionChanged, this, &TabCombinationWidget::selectionCountChanged);

    auto* buttonBox = new ViewButtonBox(this);
    auto* buttonsPanel = new QWidget(this);
    auto* buttonsLayout = new QVBoxLayout(buttonsPanel);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<int, QString>> roles = {{ViewButtonBox::ROLE_ADD, tr("Generate")},
                                              {ViewButtonBox::ROLE_EDIT, tr("Edit")},
                                              {ViewButtonBox::ROLE_REMOVE, tr("Remove")}};
    for (const auto& role : roles) {
        auto* button = new QPushButton(role.second, buttonsPanel);
        button->setObjectName(QStringLiteral("button_role_%1").arg(role.first));
        buttonsLayout->addWidget(button);
        buttonBox->addButton(role.first, button);
    }
    mButtonSetDefault = new QPushButton(tr("Default"), buttonsPanel);
    mButtonSetDefault->setObjectName(QStringLiteral("button_set_default"));
    mButtonSetDefault->setToolTip(tr("Set default declinaison"));
    // Disabled until a selection is announced; selectionCountChanged switches the button from then
    // on.
    mButtonSetDefault->setEnabled(false);
    buttonsLayout->addWidget(mButtonSetDefault);
    buttonsLayout->addStretch();
    buttonBox->connectWidgetSelection(this);
    connect(mButtonSetDefault, &QAbstractButton::clicked, this, &TabCombinationWidget::setDefaultItem);
    connect(this, &TabCombinationWidget::selectionCountChanged, mButtonSetDefault,
            [this](int count) { mButtonSetDefault->setEnabled(count > 0); });
    row->addWidget(buttonsPanel);

    // A double click edits the row.
    connect(mTable, &QTableWidget::itemDoubleClicked, this, &TabCombinationWidget::editSelectedDocuments);
    layout->addLayout(row);

    if (mFrameEdit)
        connect(mFrameEdit, &FrameEditOneProduct::quantityActivated, this, &TabCombinationWidget::onQuantityActivate);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &TabCombinationWidget::onCurrentLangChanged);
}

QString TabCombinationWidget::titleTab() const
{
    return tr("Declnaison tab") + QStringLiteral(" (%1)").arg(mCombinations.count());
}

bool TabCombinationWidget::computeTabVisibility()
{
    // The attached groups decide, not the combinations: a standard product with one group shows
    // the tab even while its list is empty.
    if (!mFrameEdit || typeProduct() != FormProduct::TYPE_PRODUCT_STANDARD)
        return false;
    return !currentGroupAttributes().isEmpty();
}

// Goes through the shop's groups and keeps those the product is linked to, so the ids come in the
// order of that read and not in the order of the relations. With relations to 7, 2 and 9 and a
// shop that lists 2, 4 and 7, the result is 2 and 7: the link to a missing group is ignored, and a
// duplicate link would still give one id. A failed read gives an empty list, like a product
// without groups.
QList<qint64> TabCombinationWidget::currentGroupAttributes() const
{
    QList<qint64> ids;
    if (mGroupRelations.isEmpty() || !activeSqlDatabase())
        return ids;
    QList<DocumentAttributeGroup> groups;
    if (!AttributesManager(activeSqlDatabase()).getGroupAttributeDocuments(groups, idLang()))
        return ids;
    QSet<qint64> attached;
    for (const RelationRecord& relation : mGroupRelations)
        attached.insert(relation.link_idToDoc(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP));
    for (const DocumentAttributeGroup& group : qAsConst(groups)) {
        if (attached.contains(group.sqlId()))
            ids.append(group.sqlId());
    }
    return ids;
}

qint64 TabCombinationWidget::tempIdListKey() const
{
    // The address of the edited list is the key under which its temporary ids are drawn. It
    // differs between pages alive at the same time and stays the same when the list is cleared or
    // assigned, since the member itself doesn't move.
    return qint64(reinterpret_cast<quintptr>(&mCombinations));
}

void TabCombinationWidget::markModified()
{
    if (FormProduct* productForm = form())
        productForm->emitModified(true);
}

// True means that the user's choice stands, even when it changed nothing; false means that the
// groups and the combinations are as they were. The dialog works on a copy of the relations, which
// replaces the member only after the last question.
bool TabCombinationWidget::chooseProductAttributeGroups()
{
    QList<DocumentAttributeGroup> groups;
    if (!activeSqlDatabase() || !AttributesManager(activeSqlDatabase()).getGroupAttributeDocuments(groups, idLang()))
        return false;
    if (groups.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), tr("You have to define Attributes groups to create declinaisons !"),
                                 QMessageBox::Ok);
        return false;
    }
    const QList<RelationRecord> before = mGroupRelations;
    QList<RelationRecord> edited = mGroupRelations;
    SelectGroupAttributesDialog dialog(this, document(), &edited);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog creates new records on OK, so records can't be compared directly. Sets of group
    // ids ignore both the record and its order: 2, 7 and 7, 2 are the same choice.
    auto groupIds = [](const QList<RelationRecord>& relations) {
        QSet<qint64> ids;
        for (const RelationRecord& relation : relations)
            ids.insert(relation.link_idToDoc(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP));
        return ids;
    };
    if (groupIds(before) == groupIds(edited))
        return true;
    // A first attachment replaces no earlier groups, so it goes through without a question.
    if (!before.isEmpty()) {
        const auto answer = MessageBoxDravo::question(
            this, QString(),
            tr("Attributes groups attached to the product changed !\nAll declinaison will be cleared !\nDo you want continu ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    mGroupRelations = edited;
    // Removal goes by key because row numbers shift as the lines disappear.
    for (const QString& key : mTable->allCombinationKeys())
        removeCombination(key);
    refreshProductAttributeMap();
    emit declinaisonChanged();
    markModified();
    return true;
}

// The order matters: the table takes the groups first, the label then reads their names from the
// table's infos(), and the lines are rebuilt last for these groups.
void TabCombinationWidget::refreshProductAttributeMap()
{
    const QList<qint64> groups = currentGroupAttributes();
    mTable->refresh(groups);
    const QString names = QStringLiteral("(") + mTable->infos().attributeGroupsDisplay(groups).join(QStringLiteral(", "))
        + QStringLiteral(")");
    mLabelInfo->setText(tr("Declinaisons are active because you have attributes groups attached to this product\n%1").arg(names));
    refreslListDeclinaisons();
}

void TabCombinationWidget::refreslListDeclinaisons()
{
    mTable->initTableWidget();
    // Rows go in unsorted, then the table sorts once.
    const bool sorting = mTable->isSortingEnabled();
    // With sorting on, a QTableWidget may move a row as soon as one of its cells is set, and the
    // following cells of that line would then go to another row.
    mTable->setSortingEnabled(false);
    for (const AttrCombination& combination : mCombinations.list())
        mTable->addLine(mTable, combination);
    mTable->setSortingEnabled(sorting);
    mTable->updateButtonAdd();
}

void TabCombinationWidget::refreshInfosDeclinaisons()
{
    refreshAllLines();
}

void TabCombinationWidget::refreshAllLines()
{
    // The lines' combinations first, so that their stock is read at once (but for the rows the
    // last save inserted, whose stock is known).
    QVector<QPair<int, const AttrCombination*>> lines;
    QVector<qint64> ids;
    lines.reserve(mTable->rowCount());
    ids.reserve(mTable->rowCount());
    for (int row = 0; row < mTable->rowCount(); ++row) {
        // The pointers found here are used in the last loop, so mCombinations must not change in
        // between. A row whose key isn't in the list is left as it is.
        if (const AttrCombination* combination = mCombinations.find(mTable->keyDeclinaison(row))) {
            const qint64 id = combination->mDocumentCombination.sqlId();
            // Leaving out an id only spares the read; its line is still refreshed below.
            if (!mInsertedStocks.contains(id))
                ids << id;
            lines.append({row, combination});
        }
    }
    mTable->readRequestValues(ids);
    // Added after the read and before the lines are refreshed, so that both kinds of rows find
    // their stock in the same place.
    mTable->setStockValues(mInsertedStocks);
    // The stocks known from the save serve one refresh. The next one reads these combinations like
    // the others, since their stock may have changed by then.
    mInsertedStocks.clear();
    for (const auto& line : qAsConst(lines))
        mTable->refreshLine(mTable, line.first, *line.second);
    // The values read ahead belong to this pass and aren't kept for a later one.
    mTable->forgetRequestValues();
}

void TabCombinationWidget::onQuantityActivate(bool on)
{
    mCheckStockManaged->setChecked(on);
    refreshAllLines();
}

void TabCombinationWidget::onCurrentLangChanged()
{
    refreshProductAttributeMap();
}

void TabCombinationWidget::addNewGeneratedDeclinaisons()
{
    // Without a group there is nothing to combine, so the user is sent to the group choice first.
    // Its return value isn't needed: the groups are read again, and generation goes on only if at
    // least one is attached by then.
    if (currentGroupAttributes().isEmpty()) {
        chooseProductAttributeGroups();
        if (currentGroupAttributes().isEmpty())
            return;
        // Attaching the first group changes what computeTabVisibility() answers, so the editor's
        // tabs are brought up to date.
        if (mFrameEdit)
            mFrameEdit->updateAllTabs();
    }
    SelectAttributesDialog dialog(this, activeSqlDatabase(), currentGroupAttributes(), &mCombinations);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<AttrGroup> selection = dialog.selection();
    const CombinationHelper helper;
    QString limitMessage;
    // Checked before anything is computed, because the count is the product of the ticks per
    // group: three groups with 10 ticks each give 10 x 10 x 10 = 1000 combinations from only 30
    // ticks.
    if (!helper.checkCountCombinations(selection, &limitMessage)) {
        MessageBoxDravo::warning(this, QString(), limitMessage, QMessageBox::Ok);
        return;
    }
    QList<AttrCombination> generated;
    helper.computeAllCombinations(selection, generated);

    bool defaultTaken = mCombinations.hasDefaultDeclinaison();
    QString lastKey;
    const bool sorting = mTable->isSortingEnabled();
    mTable->setSortingEnabled(false);
    for (AttrCombination& combination : generated) {
        // The list and the table find a combination by this key, so one without a key couldn't be
        // reached again.
        if (combination.signatureKey().isEmpty()) {
            LOG_STREAM(4) << "Error creation declinaison !!!";
            continue;
        }
        DocumentDeclinaison document(activeSqlDatabase(), idLang());
        FormDeclinaison(&document).setDefaultValues();
        // At most one generated combination is marked, and none when the list already has a
        // default.
        if (!defaultTaken) {
            defaultTaken = true;
            document.setDefaultDeclinaison(true);
        }
        combination.mDocumentCombination.copyDoc(document);
        VolatilTempIDManager::update(tempIdListKey(), combination.mTempId);
        // The table gets a line only for what the list accepted, so the two keep the same content.
        // A refused combination doesn't become the row to select either.
        if (mCombinations.append(combination)) {
            mTable->addLine(mTable, combination);
            lastKey = combination.signatureKey();
        }
    }
    mTable->setSortingEnabled(sorting);
    // The row is looked up once sorting is back on, since sorting moves the lines and an earlier
    // row number would be wrong.
    if (!lastKey.isEmpty())
        mTable->selectRow(mTable->findRow(lastKey));
    emit declinaisonChanged();
    markModified();
}

void TabCombinationWidget::setDefaultItem()
{
    const QString key = mTable->keyDeclinaison(mTable->currentRow());
    AttrCombination chosen;
    // Choosing the combination that is already the default stops here, so the product isn't marked
    // as modified for nothing.
    if (!mCombinations.getCombination(key, chosen) || chosen.mDocumentCombination.isDefaultDeclinaison())
        return;
    chosen.mDocumentCombination.setDefaultDeclinaison(true);
    // getCombination() filled a local copy, so the change reaches the list only through update().
    // The new default is set first, and then the mark is taken from the others.
    mCombinations.update(chosen);
    clearDefaultExcept(key);
    refreshInfosDeclinaisons();
    markModified();
    emit declinaisonChanged();
}

// Leaves the default mark to the combination of this key alone, but doesn't set it: the callers
// have marked or are about to store that one themselves.
void TabCombinationWidget::clearDefaultExcept(const QString& key)
{
    for (AttrCombination other : mCombinations.list()) {
        // Only a combination that wrongly keeps the mark is rewritten. With A, B and C, B being
        // the former default and A the chosen one, B alone is updated.
        if (other.signatureKey() == key || !other.mDocumentCombination.isDefaultDeclinaison())
            continue;
        other.mDocumentCombination.setDefaultDeclinaison(false);
        mCombinations.update(other);
    }
}

void TabCombinationWidget::editSelectedDocuments()
{
    const QString key = mTable->keyDeclinaison(mTable->currentRow());
    AttrCombination edited;
    if (!mCombinations.getCombination(key, edited))
        return;
    // The dialog edits the local copy, so Cancel leaves the list untouched and nothing has to be
    // undone.
    EditCombinationDialog dialog(this, mFrameEdit, edited);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A combination that comes back as the default takes the mark from the one that had it. The
    // key from before the dialog still identifies the edited one.
    if (edited.mDocumentCombination.isDefaultDeclinaison())
        clearDefaultExcept(key);
    mCombinations.update(edited);
    refreshAllLines();
    markModified();
    emit declinaisonChanged();
}

void TabCombinationWidget::removeSelectedDocuments()
{
    const QStringList keys = mTable->selectedCombinationKeys();
    if (keys.isEmpty())
        return;
    const auto answer = MessageBoxDravo::question(this, QString(),
                                                  tr("Are you sure you want to remove this declinaisons ?", "", keys.count()),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Each removal can pass the default on to the first row left, so the mark may travel during
    // the loop. With rows A, B and C, A being the default, removing A marks B, and removing B then
    // marks C.
    for (const QString& key : keys)
        removeCombination(key);
    emit declinaisonChanged();
    markModified();
}

// Takes the combination out of the edited list and the table, and hands the default on if it was
// the one removed. The database isn't touched: saveProperties() finds the removal by comparing
// with the stored list. An unknown key returns false and changes nothing.
bool TabCombinationWidget::removeCombination(const QString& key)
{
    AttrCombination removed;
    if (!mCombinations.getCombination(key, removed))
        return false;
    // Read before the removal, as the list no longer knows the combination afterwards.
    const bool wasDefault = removed.mDocumentCombination.isDefaultDeclinaison();
    if (!mCombinations.removeByCombinationKey(key))
        return false;
    const int row = mTable->findRow(key);
    if (row >= 0)
        mTable->removeRow(row);
    if (!wasDefault)
        return true;
    // The heir is the first row as the table is sorted now, not the first entry of the list. An
    // empty key means that no row is left and there is no default to give.
    const QString firstKey = mTable->keyDeclinaison(0);
    if (firstKey.isEmpty())
        return true;
    AttrCombination first;
    if (!mCombinations.getCombination(firstKey, first))
        return false;
    first.mDocumentCombination.setDefaultDeclinaison(true);
    mCombinations.update(first);
    // Row 0 is the only line whose content changed, so the others need no refresh.
    mTable->refreshLine(mTable, 0, first);
    return true;
}

// Brings the page in line after attributes or groups were removed elsewhere. Combinations and
// group links go from the edited and the stored lists alike: dropped from one only, they would
// look like a change to write at the next save.
void TabCombinationWidget::forgetRemovedAttributes()
{
    if (!activeSqlDatabase())
        return;
    QList<Document> attributes;
    QList<DocumentAttributeGroup> groups;
    // Both reads have to succeed before anything is dropped. A failed read taken for an empty one
    // would make every attribute look removed and would clear the page.
    if (!GenericDocumentManager(activeSqlDatabase())
             .getDocuments(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, attributes, idLang())
        || !AttributesManager(activeSqlDatabase()).getGroupAttributeDocuments(groups, idLang())) {
        LOG_STREAM(2) << "attributes not read: the combinations are kept as they are";
        return;
    }
    QSet<qint64> existing;
    for (const Document& attribute : qAsConst(attributes))
        existing.insert(attribute.sqlId());
    bool storedRemoved = false;
    // The sum is a new list, so removing from the two sources doesn't disturb the loop. A
    // combination present in both is met twice, and the second removal finds nothing more to do.
    for (const AttrCombination& combination : mCombinations.list() + mStoredCombinations.list()) {
        // One missing attribute is enough to drop the combination: with 4 and 5 existing, the
        // combination 4, 9 goes. One without attributes counts as complete, as all_of is true for
        // an empty range.
        const bool complete = std::all_of(combination.mIdsAttributes.cbegin(), combination.mIdsAttributes.cend(),
                                          [&existing](qint64 id) { return existing.contains(id); });
        if (complete)
            continue;
        const QString key = combination.signatureKey();
        // The |= makes the call each time; a short-circuiting || would stop removing from the
        // stored list after the first success.
        storedRemoved |= mStoredCombinations.removeByCombinationKey(key);
        mCombinations.removeByCombinationKey(key);
    }
    // Done before the check below, because it can bring a default into the edited list. The first
    // entry is marked only if there is still none.
    if (storedRemoved)
        followStoredDefault();
    if (mCombinations.count() && !mCombinations.hasDefaultDeclinaison()) {
        AttrCombination first = mCombinations.list().first();
        first.mDocumentCombination.setDefaultDeclinaison(true);
        mCombinations.update(first);
    }

    QSet<qint64> existingGroups;
    for (const DocumentAttributeGroup& group : qAsConst(groups))
        existingGroups.insert(group.sqlId());
    auto withoutRemovedGroups = [&existingGroups](QList<RelationRecord>& relations) {
        // Goes backwards so that removeAt() doesn't shift the entries still to be looked at.
        for (int i = relations.count() - 1; i >= 0; --i) {
            if (!existingGroups.contains(relations.at(i).link_idToDoc(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP)))
                relations.removeAt(i);
        }
    };
    withoutRemovedGroups(mGroupRelations);
    withoutRemovedGroups(mStoredGroupRelations);
    refreshProductAttributeMap();
    emit declinaisonChanged();
}

// Reads the default flag of each stored combination again and, where it differs, corrects the
// stored copy. The edited list follows the database only if it has no default of its own;
// otherwise the user's choice wins. For example, the database now marks A while the page has B as
// default: the stored A becomes default, the edited A stays unmarked, and the next save writes
// that over the row of A.
void TabCombinationWidget::followStoredDefault()
{
    // Taken once before the loop, since the updates below can give the edited list a default and
    // would change the answer for the combinations that follow.
    const bool editedHasDefault = mCombinations.hasDefaultDeclinaison();
    for (AttrCombination stored : mStoredCombinations.list()) {
        DocumentDeclinaison row(activeSqlDatabase(), idLang());
        // A row that can't be loaded tells nothing about the default, so its copies keep their
        // flag.
        if (!row.load(stored.mDocumentCombination.sqlId())
            || row.isDefaultDeclinaison() == stored.mDocumentCombination.isDefaultDeclinaison())
            continue;
        stored.mDocumentCombination.setDefaultDeclinaison(row.isDefaultDeclinaison());
        mStoredCombinations.update(stored);
        AttrCombination edited;
        if (!mCombinations.getCombination(stored.signatureKey(), edited))
            continue;
        const bool wanted = editedHasDefault ? edited.mDocumentCombination.isDefaultDeclinaison() : row.isDefaultDeclinaison();
        // Set twice so that the next save writes it even where the edited flag already holds it.
        edited.mDocumentCombination.setDefaultDeclinaison(!wanted);
        edited.mDocumentCombination.setDefaultDeclinaison(wanted);
        mCombinations.update(edited);
    }
}

void TabCombinationWidget::retrieveProperties()
{
    // Emptied before the test of the product, so that a page which changes to a new product or
    // loses its database doesn't keep the previous lines.
    mStoredGroupRelations.clear();
    mCombinations.clear();
    mStoredCombinations.clear();
    mFileRelations.clear();
    mStoredFileRelations.clear();
    const Document* product = document();
    QList<Document> documents;
    // A product not saved yet has a negative id and no rows to read, so the page starts empty.
    // Read errors further down are only logged, and loading goes on with what was obtained.
    if (product && product->sqlId() >= 0 && activeSqlDatabase()) {
        GenericDocumentManager manager(activeSqlDatabase());
        const NetSqlTable* productTable = product->mainTable();
        const Table* filesTable = productTable ? TableResourceFile::tableAttachFile(productTable) : nullptr;
        if (!manager.getRelationsToDoc(product->id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mStoredGroupRelations))
            LOG_STREAM(2) << "getRelationsToDoc";
        if (!manager.getDocsRelyToDoc(product->id(), MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, documents, idLang()))
            LOG_STREAM(2) << "getDocsRelyToDoc";
        const QList<NetSqlRecordFile*> files =
            mFrameEdit ? mFrameEdit->list_product_attached_files() : QList<NetSqlRecordFile*>();
        for (const Document& document : qAsConst(documents)) {
            AttrCombination combination;
            QList<Document> attributes;
            if (!manager.getDocsRelyToDoc(document.id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, attributes, idLang()))
                LOG_STREAM(2) << "getDocsRelyToDoc";
            for (const Document& attribute : qAsConst(attributes))
                combination.mIdsAttributes.append(attribute.sqlId());
            QList<RelationRecord> fileLinks;
            if (filesTable && !manager.getRelationsToDoc(document.id(), filesTable, fileLinks))
                LOG_STREAM(2) << "getRelationsToDoc";
            for (const RelationRecord& link : qAsConst(fileLinks)) {
                // The links know a file by its database id, while a combination keeps temporary
                // ids; the editor's attached files translate one into the other. A link to 12 and
                // an attached file with id 12 and temporary id 40 add 40. A link to a file not in
                // the editor's list adds nothing here but stays in mFileRelations.
                for (const NetSqlRecordFile* file : files) {
                    if (link.link_id2() == file->nsId().sqlId())
                        combination.mFilesTempIds.append(file->tempId());
                }
            }
            mFileRelations << fileLinks;
            combination.mDocumentCombination.copyDoc(document);
            VolatilTempIDManager::update(tempIdListKey(), combination.mTempId);
            mCombinations.append(combination);
        }
    }
    mGroupRelations = mStoredGroupRelations;
    // From here on edits go to mCombinations alone, and the stored copy remains as the reference
    // for the next save.
    mStoredCombinations = mCombinations;
    mStoredFileRelations = mFileRelations;
    mCheckStockManaged->setChecked(product && product->boolValue(TableProduct::F_VAL_STOCK_ENABLED, false));
    refreshProductAttributeMap();
    emit declinaisonChanged();
}

QString TabCombinationWidget::describe(const AttrCombination& combination) const
{
    const QStringList texts = mTable->infos().formatAttributesDisplay(combination, QStringLiteral("attr"));
    // Without display texts the key stands in, so that an error message still names the
    // combination.
    return texts.isEmpty() ? combination.signatureKey() : texts.join(QStringLiteral(", "));
}

void TabCombinationWidget::showCombination(const AttrCombination& combination)
{
    // The tab can be absent from the editor, in which case indexOf() gives -1 and there is no page
    // to bring forward.
    if (mFrameEdit && mFrameEdit->tabWidget()->indexOf(this) >= 0)
        mFrameEdit->tabWidget()->setCurrentWidget(this);
    const int row = mTable->findRow(combination.signatureKey());
    if (row >= 0)
        mTable->selectRow(row);
}

// Refuses the save as soon as one combination would be sold below zero, and shows that combination
// so that the user can correct it. The price is the one shown in the form, which may not be saved
// yet.
bool TabCombinationWidget::validate()
{
    double price = 0.0;
    if (!shownProductPrice(form(), &price))
        return true; // the product's own field is refused first
    // Goes through the whole list and not just the modified combinations, since lowering the
    // product's price can push an untouched one below zero.
    for (const AttrCombination& combination : mCombinations.list()) {
        const QString impact = combination.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT);
        bool ok = false;
        const double sold = ProductPrices::combinationPrice(price, impact, &ok);
        // When no price can be computed from the impact, there is nothing to compare and the
        // combination is passed over.
        if (!ok || !ProductPrices::isBelowZero(sold))
            continue;
        showCombination(combination);
        MessageBoxDravo::warning(
            this, QString(),
            tr("%1 of the combination %2: %3 on the product's price of %4 takes its price to %5, below zero. "
               "Change the impact or the product's price.")
                .arg(FormDeclinaison::labelPriceImpact(), describe(combination), ProductPrices::formatImpact(impact),
                     ProductPrices::formatPrice(price), ProductPrices::formatPrice(sold)),
            QMessageBox::Ok);
        return false;
    }
    return true;
}

// Writes the document first, then its attribute links and its stock, because both need the id that
// the document gets from its save. The combination is a copy, completed on the way and put back
// into the edited list at the end. False means that at least one of the writes failed.
bool TabCombinationWidget::saveNewCombination(AttrCombination combination, const AttributeLinks& attributeLinks)
{
    const Document* product = document();
    if (product->sqlId() == -1)
        LOG_STREAM(4) << "new_combination save id product  null!";
    DocumentDeclinaison saved = combination.mDocumentCombination;
    saved.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product->sqlId());
    if (!saved.saveAndMarkAsUpdated()) {
        // Without an id there is nothing to hang the attribute links and the stock on.
        LOG_STREAM(2) << "can't save new combination " << combination.signatureKey();
        return false;
    }
    // A failed link doesn't stop the loop: the remaining links and the stock are still tried, and
    // the failure is returned at the end.
    bool linked = true;
    for (qint64 id : qAsConst(combination.mIdsAttributes)) {
        if (id == -1)
            LOG_STREAM(4) << "rec_link new_combination save doc_id_attr== null!";
        RelationRecord link(attributeLinks.table, activeSqlDatabase());
        // With both fields known, the ids go straight into the record. Otherwise linkDocToDoc()
        // has to work out the fields, which it would do again for each attribute.
        bool set = attributeLinks.combination && attributeLinks.attribute;
        if (set) {
            link.setValue(attributeLinks.combination->name(), saved.sqlId());
            link.setValue(attributeLinks.attribute->name(), id);
        } else {
            set = link.linkDocToDoc(saved.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, id));
        }
        if (!set || !link.saveAndMarkAsUpdated()) {
            LOG_STREAM(2) << "can't save rec_link combi";
            linked = false;
        }
    }
    combination.mDocumentCombination = saved;
    const bool stockSaved = combination.mStockRecord.saveAndMarkAsUpdated(saved.mainRecordId());
    // A new row has no stock but what its save wrote.
    if (stockSaved)
        mInsertedStocks.insert(saved.sqlId(), combination.mStockRecord.initialStock());
    // The stored list becomes this one at the end of the save.
    mCombinations.update(combination);
    return stockSaved && linked;
}

// Saves the groups, then the new, removed and updated combinations. A failure is reported and the
// work goes on with the next item, so that one save can report several of them.
void TabCombinationWidget::saveProperties()
{
    const Document* product = document();
    if (!product || !activeSqlDatabase())
        return;
    // Everything below is in the editor's save transaction: rolled back, the page is as before.
    const CombinationList storedBefore = mStoredCombinations;
    const CombinationList currentBefore = mCombinations;
    const QList<RelationRecord> storedGroupsBefore = mStoredGroupRelations;
    // Emptied at the start and not at the end: what this save inserts must still be there for the
    // next refreshAllLines().
    mInsertedStocks.clear();
    // The copies are captured by value because the callback can run after this method has
    // returned.
    whenSaveRolledBack([this, storedBefore, currentBefore, storedGroupsBefore] {
        mStoredCombinations = storedBefore;
        mCombinations = currentBefore;
        mStoredGroupRelations = storedGroupsBefore;
        mInsertedStocks.clear();
    });

    GenericDocumentManager manager(activeSqlDatabase());
    // Groups chosen before the product's first save were linked while it had no id, so the id is
    // set again now that it is known.
    for (RelationRecord& relation : mGroupRelations)
        relation.setLinkToDoc(product->id());
    const RelationRecordComputation groups(mStoredGroupRelations, mGroupRelations);
    if (!groups.isEmpty() && !manager.commitChangements(groups))
        reportSaveError(tr("The attribute groups of the product could not be saved."));

    CombinationComputation computation;
    computation.mOldList = &mStoredCombinations;
    computation.mNewList = &mCombinations;
    // The differences are computed once, before any combination is written; the loops below then
    // update the two source lists. With A and B stored and B and C edited, C is new and A is
    // removed.
    computation.computeDifference();
    if (computation.mNewCombinations.count())
        LOG_STREAM(1) << "combinations " << computation.mNewCombinations.count() << " nouvelles !!";
    if (computation.mRemovedCombinations.count())
        LOG_STREAM(1) << "combinations " << computation.mRemovedCombinations.count() << " removed !!";
    if (computation.mUpdatedCombinations.count())
        LOG_STREAM(1) << "combinations " << computation.mUpdatedCombinations.count() << " updated !!";

    // The links' table and fields, found once for every new combination.
    AttributeLinks attributeLinks;
    attributeLinks.table = GenericDocumentManager::searchTableRelation(
        activeSqlDatabase(), MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE);
    const NetSqlDatabase* model = activeSqlDatabase()->base_modele();
    const DocumentDef* combinations = model->documentDef(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON);
    const DocumentDef* attributes = model->documentDef(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE);
    // If both documents had the same main table, looking up a field by table couldn't tell the two
    // ends apart. The fields then stay unset, and saveNewCombination() links through
    // linkDocToDoc() instead.
    if (attributeLinks.table && combinations && attributes && combinations->mainTable() != attributes->mainTable()) {
        attributeLinks.combination = attributeLinks.table->fieldLinkTable(combinations->mainTable());
        attributeLinks.attribute = attributeLinks.table->fieldLinkTable(attributes->mainTable());
    }
    for (const AttrCombination& combination : qAsConst(computation.mNewCombinations)) {
        if (!saveNewCombination(combination, attributeLinks))
            reportSaveError(tr("The combination %1 could not be saved.").arg(describe(combination)));
    }
    for (AttrCombination combination : qAsConst(computation.mRemovedCombinations)) {
        // A removed combination without a valid document is passed over and isn't reported as an
        // error.
        if (combination.mDocumentCombination.isValidDocumentObject()
            && !combination.mDocumentCombination.removeAndMarkAsTrashed()) {
            LOG_STREAM(2) << "can't remove mDocumentCombination";
            reportSaveError(tr("The combination %1 could not be removed.").arg(describe(combination)));
        }
    }
    for (AttrCombination combination : qAsConst(computation.mUpdatedCombinations)) {
        bool saved = true;
        // The document is written only if it changed, but the stock record below is saved in both
        // cases, as an edit can concern the stock alone.
        if (combination.mDocumentCombination.modified()) {
            LOG_STREAM(1) << "save elem.mDocumentCombination;";
            saved = combination.mDocumentCombination.saveAndMarkAsUpdated();
            if (!saved)
                LOG_STREAM(2) << "can't update mDocumentCombination";
        }
        // If the document couldn't be saved, its stock isn't written either, and neither list
        // takes the combination over.
        if (saved) {
            saved = combination.mStockRecord.saveAndMarkAsUpdated(combination.mDocumentCombination.mainRecordId());
            mStoredCombinations.update(combination);
            mCombinations.update(combination);
        }
        if (!saved)
            reportSaveError(tr("The combination %1 could not be saved.").arg(describe(combination)));
    }
    // Makes the edited state the reference, so that a second save without edits finds no
    // difference in the lists. After a rollback the callback above restores the former stored
    // lists.
    mStoredGroupRelations = mGroupRelations;
    mStoredCombinations = mCombinations;
}
