/*
 * Edits the general properties of a product: name, texts, reference, images, categories,
 * characteristics and the period during which it counts as new. Simple fields are bound to the
 * editor's form, while categories and characteristics are handled here with pairs of lists, one as
 * stored and one as edited. retrieveProperties() loads both lists, validate() checks the input,
 * and saveProperties() commits the change from one list to the other, then makes the edited list
 * the stored one. If the editor's save is rolled back, the stored lists return to their earlier
 * content, so the next save compares with what the database really holds.
 */
#include "TabGeneralWidget.h"
#include "ui_TabGeneralWidget.h"

#include "CaracteristicsProductWidget.h"
#include "CaracteristiquesManager.h"
#include "CategoryDisplayWidget.h"
#include "DocumentComputation.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "DrawGuiElement.h"
#include "DrawUtils.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ImageResourceButton.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalDatabaseGuiThread.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "MarketDatabaseModel.h"
#include "ModulePromotionSerializableSettings.h"
#include "Project.h"
#include "RelationRecordComputation.h"
#include "SwitchButton2.h"
#include "TableProduct.h"
#include "TimeUtils.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "WidgetGlobalPromotion.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QSet>
#include <algorithm>

namespace {
// The framework's system document type of categories.
const DocumentID::TypeDocument TYPE_CATEGORY = 4;
// The 64-bit type matters: 30 days make 2,592,000,000 ms, more than a 32-bit int can hold.
const qint64 MSEC_PER_DAY = 86400000LL;
} // namespace

// The new-product duration is read once here, so a later change of that setting is not seen by a
// tab already built. Without a form the tab still works, but no field is bound and category or
// characteristic changes are not reported.
TabGeneralWidget::TabGeneralWidget(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
    , ui(new Ui::TabGeneralWidget)
    , mDurationNewProduct(durationNewProduct())
{
    ui->setupUi(this);
    mImagesButton = ui->edit_images;
    mTreeCategories = ui->widget_categories;
    mCategoryDisplay = ui->widget_display_categories;
    mCaracteristicsWidget = ui->widget_caracteristics;
    FormProduct* formProduct = form();

    // Active switch: checked means offline.
    auto* layoutEnabled = new QHBoxLayout(ui->widget_enabled_product);
    layoutEnabled->setContentsMargins(0, 0, 0, 0);
    mSwitchOffline = new SwitchButton2(ui->widget_enabled_product);
    mSwitchOffline->setInverseState(true);
    mSwitchOffline->setMaximumWidth(50);
    mLabelOffline = new QLabel(ui->widget_enabled_product);
    mLabelOffline->setWordWrap(true);
    DrawUtils::setWidgetTextBold(mLabelOffline);
    layoutEnabled->addWidget(mSwitchOffline);
    layoutEnabled->addWidget(mLabelOffline);
    connect(mSwitchOffline, &QAbstractButton::toggled, this, &TabGeneralWidget::updateLabelProductOffline);
    // toggled is sent only when the state changes, so the label needs its first text from here.
    // Without a product it reads as active.
    updateLabelProductOffline(product ? product->boolValue(FormProduct::F_PRODUCT_OFFLINE, false) : false);

    // Images.
    mImagesButton->setDialogTitle(tr("Product image edition"));
    mImagesButton->setDialogDescription(tr("Choose images attached to the product\nyou can change main image by drag & drop"));
    mImagesButton->setFixedSize(250, 250);
    mImagesButton->setIdMainDocument(product, QStringLiteral(""), false);
    connect(mImagesButton, &ImageResourceButton::modified, this, &TabGeneralWidget::onImagesChange);

    // Multi-language marks.
    const bool multiLang = GlobalNexaDBEventDispatcher::isShopMultiLang(activeSqlDatabase());
    if (multiLang)
        DrawGuiElement::putMultilangIcon(ui->label_multilang);
    else
        ui->label_multilang->clear();
    ui->edit_resume->setMarkerLocalization(multiLang);
    ui->edit_description->setMarkerLocalization(multiLang);
    ui->groupBox_summary->setFixedHeight(140);
    ui->groupBox_description->setFixedHeight(170);

    // Categories and characteristics report their changes through the editor's form.
    if (formProduct) {
        // The form is also the context object of these connections, so they end with it and the
        // captured pointer is not used after its deletion.
        connect(mCategoryDisplay, &CategoryDisplayWidget::modified, formProduct, [formProduct] { formProduct->emitModified(); });
        connect(mTreeCategories, &TreeCategoriesWidget::modified, formProduct, [formProduct] { formProduct->emitModified(); });
        connect(mCaracteristicsWidget, &CaracteristicsProductWidget::modified, formProduct,
                [formProduct] { formProduct->emitModified(); });
    }
    connect(mCategoryDisplay, &CategoryDisplayWidget::defaultCategoryChanged, this, &TabGeneralWidget::onDefaultCategoryChange);
    mTreeCategories->setCheckable(true);
    mTreeCategories->refresh();
    mCategoryDisplay->connectTreeView(mTreeCategories);

    // Fields of the form.
    if (formProduct) {
        formProduct->bind(FormProduct::F_LOC_NAME, ui->edit_product_name, ui->groupBox_product_name);
        ui->edit_product_name->setPlaceholderText(FormProduct::labelNameMissing());
        formProduct->bind(QStringLiteral("summary"), ui->edit_resume, ui->groupBox_summary);
        formProduct->bind(QStringLiteral("description"), ui->edit_description, ui->groupBox_description);
        formProduct->bind(TableProduct::F_REFERENCE, ui->edit_reference, ui->groupBox_reference);
        // The switch is bound to the offline field itself, so its checked state and the stored
        // value have the same meaning.
        formProduct->bind(FormProduct::F_PRODUCT_OFFLINE, mSwitchOffline);
    }

    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this, [this] {
        mTreeCategories->refresh();
        mCategoryDisplay->refresh();
        // The characteristic lines keep what the merchant changed and did not save yet.
        const bool blocked = mCaracteristicsWidget->blockSignals(true);
        mCaracteristicsWidget->refreshLangs();
        mCaracteristicsWidget->blockSignals(blocked);
    });
    connect(ui->bt_reset_new_properties, &QAbstractButton::clicked, this, &TabGeneralWidget::onResetNewProductProperty);
    connect(ui->bt_stop_new_properties, &QAbstractButton::clicked, this, &TabGeneralWidget::onStopNewProductProperty);

    // A little under one second, so the remaining time shown keeps moving while the tab exists.
    mTimerNewProduct.setInterval(900);
    connect(&mTimerNewProduct, &QTimer::timeout, this, &TabGeneralWidget::updateInfosNewProductProperty);
    mTimerNewProduct.start();
}

TabGeneralWidget::~TabGeneralWidget()
{
    // Frees only the structure of pointers; the widgets are children of the tab and are deleted by
    // Qt.
    delete ui;
}

QString TabGeneralWidget::titleTab() const
{
    return tr("general title");
}

QList<NetSqlRecordFile*> TabGeneralWidget::list_product_attached_files() const
{
    return mImagesButton->list_files();
}

// Fills the tab from the document and the database. Filling the widgets can itself report changes,
// so the form's modified state is read first and put back at the end.
void TabGeneralWidget::retrieveProperties()
{
    FormProduct* formProduct = form();
    const bool wasModified = formProduct && formProduct->isModified();
    if (mFrameEdit)
        mFrameEdit->updateMapAttachedFiles();

    mCategoryLinks.clear();
    // A product that has no valid id yet has no stored links to read, and its list stays empty.
    if (mDocument->id().isValid()) {
        GenericDocumentManager manager(activeSqlDatabase());
        if (!manager.getRelationsToDoc(mDocument->id(), TYPE_CATEGORY, mCategoryLinks))
            LOG_STREAM(2) << "getRelationsToDoc categories of product " << mDocument->sqlId();
    }
    mCategoryLinksEdited = mCategoryLinks;

    // The default category counts among the product's categories even without its link
    // (imported or older data): shown checked, its link is written by the next save.
    const long long idDefault = mDocument->getIdToForeignKey(TYPE_CATEGORY);
    mDefaultCategory = idDefault > 0 ? QVariant(qlonglong(idDefault)) : QVariant();
    // The extra link goes into this copy only. With stored links to 3 and 5 and default category
    // 8, the tree shows 3, 5 and 8 while mCategoryLinks keeps 3 and 5, so the next save finds 8 to
    // be new.
    QList<RelationRecord> shown = mCategoryLinks;
    if (idDefault > 0) {
        const bool linked = std::any_of(mCategoryLinks.cbegin(), mCategoryLinks.cend(), [idDefault](const RelationRecord& link) {
            return link.link_idToDoc(TYPE_CATEGORY) == idDefault;
        });
        RelationRecord link(activeSqlDatabase());
        if (!linked && link.linkDocToDoc(mDocument->typeDocument(), mDocument->sqlId(), TYPE_CATEGORY, idDefault))
            shown.append(link);
    }
    mTreeCategories->setCheckedCategories(shown);
    mCategoryDisplay->setDefaultCategory(mDefaultCategory);

    retrieveCaracteristics();
    if (formProduct)
        formProduct->emitModified(wasModified);
    updateInfosNewProductProperty();
}

// Loads the characteristic records and shows them with the block's signals off. Relies on
// mDefaultCategory being set already, since it also writes that value to the document.
void TabGeneralWidget::retrieveCaracteristics()
{
    const bool blocked = mCaracteristicsWidget->blockSignals(true);
    mCaracteristicsWidget->initDocument(mDocument);
    mCaracteristicDocs.clear();
    if (mDocument->id().isValid()) {
        CaracteristiquesManager manager(activeSqlDatabase());
        if (!manager.getDocsRelyToDoc(mDocument->id(), MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC,
                                      mCaracteristicDocs, idLang()))
            LOG_STREAM(2) << "getDocsRelyToDoc caracteristics";
    }
    // The lines are created in list order, so the sort decides what the user sees. Being stable,
    // it keeps records with equal positions in the order they were read.
    std::stable_sort(mCaracteristicDocs.begin(), mCaracteristicDocs.end(), GenericDocumentManager::compareDocByPositionField);
    // The widget works from this second list; mCaracteristicDocs stays as read, to be compared
    // with at save time.
    mCaracteristicDocsEdited = mCaracteristicDocs;
    mCaracteristicsWidget->retrieveDocuments(mCaracteristicDocsEdited);
    // No default category is written as -1: a stored key of 0 gives a null mDefaultCategory and so
    // becomes -1 here.
    mDocument->setIdToForeignKey(TYPE_CATEGORY, mDefaultCategory.isNull() ? -1 : mDefaultCategory.toLongLong());
    mCaracteristicsWidget->blockSignals(blocked);
}

// The name comes first, and a missing one ends the check, so the user gets one warning at a time.
bool TabGeneralWidget::validate()
{
    return validateName() && mCaracteristicsWidget->validate();
}

// Requires a name in the first language of the list, which is taken as the shop's default. Passes
// when there is no form or when no language can be read, as there is then nothing to check
// against.
bool TabGeneralWidget::validateName()
{
    FormProduct* productForm = form();
    QList<LangRecord> languages;
    if (!productForm || !LangManager(activeSqlDatabase()).getLangRecords(languages) || languages.isEmpty())
        return true;
    const LangRecord& shopDefault = languages.first();
    const bool editedThere = productForm->currentLang() == shopDefault.idlang();
    // The text being typed is in the form only for the language currently edited; for another
    // language the name comes from the document. With the form in French and a shop whose default
    // is English, the English name is read from mDocument.
    const QString name = editedThere ? productForm->widgetValue(FormProduct::F_LOC_NAME).toString()
                                     : mDocument->localizedValue(FormProduct::F_LOC_NAME, shopDefault.idlang()).toString();
    // simplified() strips white space, so a name made only of spaces counts as missing.
    if (!name.simplified().isEmpty())
        return true;
    // The tab is brought to the front before the focus is set and the message opens, since the
    // user may be on another tab.
    if (mFrameEdit)
        mFrameEdit->tabWidget()->setCurrentWidget(this);
    // In another language the edit shows a different name, so focusing it would point the user to
    // the wrong text.
    if (editedThere)
        ui->edit_product_name->setFocus(Qt::OtherFocusReason);
    MessageBoxDravo::warning(this, QString(),
                             tr("%1: enter the product's name in %2, the shop's default language: the shop shows no "
                                "product without one.")
                                 .arg(FormProduct::labelNameShort(), shopDefault.langLabel()),
                             QMessageBox::Ok);
    return false;
}

// Saves images, then category links, then characteristics, and stops at the first failure after
// reporting it. Each stored list is replaced only once its own commit has succeeded.
void TabGeneralWidget::saveProperties()
{
    GenericDocumentManager manager(activeSqlDatabase());
    // Rolled back with the editor's save: the stored lists are those of before.
    const QList<RelationRecord> linksBefore = mCategoryLinks;
    const QList<Document> caracteristicsBefore = mCaracteristicDocs;
    // The lambda holds its own copies, taken before anything is changed, because the members may
    // already have the new content when a rollback happens.
    whenSaveRolledBack([this, linksBefore, caracteristicsBefore] {
        mCategoryLinks = linksBefore;
        mCaracteristicDocs = caracteristicsBefore;
    });

    if (!mImagesButton->saveFileResources(mDocument)) {
        reportSaveError(tr("The images of the product could not all be saved."));
        return;
    }

    // A product always has a category: the root one when none is checked.
    TreeCategoryItem* root = mTreeCategories->rootItem();
    // Done before the checked categories are read below, so that the links and the default
    // category both take the root into account.
    if (mTreeCategories->checkedCategories().isEmpty() && root)
        root->setCheckedCategories(QSet<qlonglong>{qlonglong(root->idCategory())});
    // A tree that could not be read shows none of the product's categories: the links and the
    // default category stay as loaded.
    const bool treeRead = mTreeCategories->isLoaded();
    if (!treeRead)
        LOG_STREAM(2) << "category tree not read: categories of product " << mDocument->sqlId() << " kept";
    // With an unread tree, the edited list equals the stored one, so the commit below has no
    // category change to write.
    mCategoryLinksEdited = treeRead ? mTreeCategories->checkedCategoriesToLinkRecords(mDocument) : mCategoryLinks;

    // Default category: kept when still checked, else the root when checked, else the first.
    const QList<long long> checked = mTreeCategories->checkedCategories();
    // Suppose the default is 8 but only 3 and 5 are checked. If 3 is the root it becomes the
    // default; if the root is not checked, the first of the checked list does. A default that is
    // still checked is left alone.
    if (treeRead && (mDefaultCategory.isNull() || !checked.contains(mDefaultCategory.toLongLong()))) {
        mDefaultCategory = QVariant();
        if (root && checked.contains(root->idCategory()))
            mDefaultCategory = qlonglong(root->idCategory());
        else if (!checked.isEmpty())
            mDefaultCategory = qlonglong(checked.first());
        mCategoryDisplay->setDefaultCategory(mDefaultCategory);
    }

    // The commit is worked out from both lists, so mCategoryLinks must still hold the links as
    // stored at this point.
    if (!manager.commitChangements(RelationRecordComputation(mCategoryLinks, mCategoryLinksEdited))) {
        reportSaveError(tr("The categories of the product could not be saved."));
        return;
    }
    mCategoryLinks = mCategoryLinksEdited;

    mDocument->setIdToForeignKey(TYPE_CATEGORY, mDefaultCategory.isNull() ? -1 : mDefaultCategory.toLongLong());

    // Refills the edited list from the lines, with their current positions and the product's id as
    // key.
    mCaracteristicsWidget->saveDocuments(mCaracteristicDocsEdited);
    // Rows without their product would be orphans: nothing is written.
    if (mDocument->sqlId() < 1 && !mCaracteristicDocsEdited.isEmpty()) {
        reportSaveError(tr("The caracteristics of the product could not be saved."));
        return;
    }
    if (!manager.commitChangements(DocumentComputation(mCaracteristicDocs, mCaracteristicDocsEdited))) {
        reportSaveError(tr("The caracteristics of the product could not be saved."));
        return;
    }
    // The next save then compares with these records and does not write the same changes twice.
    mCaracteristicDocs = mCaracteristicDocsEdited;

    if (mFrameEdit)
        mFrameEdit->updateMapAttachedFiles();
}

// Starts the new-product period again from now, in milliseconds since the epoch. The date is not a
// bound field, so the form has to be told of the change explicitly.
void TabGeneralWidget::onResetNewProductProperty()
{
    mDocument->setValue(TableProduct::F_NEW_PRODUCT_DATETIME, qint64(QDateTime::currentMSecsSinceEpoch()));
    if (form())
        form()->emitModified(true);
    updateInfosNewProductProperty();
}

// Stores an empty value instead of a past date; it cannot be read as a number, which
// updateInfosNewProductProperty() shows as no highlighting.
void TabGeneralWidget::onStopNewProductProperty()
{
    mDocument->setValue(TableProduct::F_NEW_PRODUCT_DATETIME, QVariant());
    if (form())
        form()->emitModified(true);
    updateInfosNewProductProperty();
}

// Number of days a product counts as new: the stored setting, or the default when none is set.
// Without a project, a null database is passed on.
int TabGeneralWidget::durationNewProduct()
{
    const Project* project = Project::instance();
    const int days = DocumentPromotionSerializableWrapper::storedDurationForNewProducts(
        project ? project->activeLocalDB() : nullptr);
    return days == ModulePromotionSerializableSettings::DURATION_NOT_SET ? WidgetGlobalPromotion::defaultDurationNewProduct()
                                                                         : days;
}

// Called by the timer and after each change of the date, always reading the document again.
void TabGeneralWidget::updateInfosNewProductProperty()
{
    bool ok = false;
    const qint64 start = mDocument->value(TableProduct::F_NEW_PRODUCT_DATETIME).toLongLong(&ok);
    if (!ok) {
        ui->label_infos_new_product->setText(tr("No highligting"));
        return;
    }
    // A product marked 5 days ago with a 20-day duration has 15 days left, that is 1,296,000,000
    // ms.
    const qint64 remaining = start + mDurationNewProduct * MSEC_PER_DAY - QDateTime::currentMSecsSinceEpoch();
    ui->label_infos_new_product->setText(tr("Remaining\n%1").arg(TimeUtils::msecToString(remaining, 7)));
}

void TabGeneralWidget::updateLabelProductOffline(bool offline)
{
    mLabelOffline->setText(offline ? tr("Product not active") : tr("Active product"));
}

// The choice is kept in the tab; saveProperties() writes it to the document's key after checking
// that the category is still checked.
void TabGeneralWidget::onDefaultCategoryChange(QVariant id)
{
    mDefaultCategory = id;
}

// Marks the product as modified and lets the editor update its map of attached files at once,
// without waiting for a save.
void TabGeneralWidget::onImagesChange()
{
    if (form())
        form()->emitModified(true);
    if (mFrameEdit)
        mFrameEdit->updateMapAttachedFiles();
}
