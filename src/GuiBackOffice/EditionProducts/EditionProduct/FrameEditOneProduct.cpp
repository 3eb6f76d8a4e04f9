#include "FrameEditOneProduct.h"

#include "AttributesManager.h"
#include "Button.h"
#include "Document.h"
#include "DocumentAttributeGroup.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "MainWindowTitleManager.h"
#include "MessageBoxDravo.h"
#include "NetSqlRecordFile.h"
#include "NexaDBView.h"
#include "TabCombinationWidget.h"
#include "TabDematResource.h"
#include "TabEditionCommon.h"
#include "TabDelivery.h"
#include "TabGeneralWidget.h"
#include "TabPrice.h"
#include "TabQuantity.h"
#include "TabSEO.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"
#include "WidgetManagementAttributes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

FrameEditOneProduct::FrameEditOneProduct(QWidget* parent, FormProduct::TypeProduct type, Document* product)
    : FrameMarketBaseDialog(parent, QString())
{
    mForm = new FormProduct(product, this);
    mForm->loadMultiLangDatas();
    enableSecondaryToolbar();
    enableMultilang();

    mIsNewProduct = !(product && product->id().isValid());
    mTypeProduct = type;
    if (!mIsNewProduct)
        mTypeProduct = FormProduct::TypeProduct(product->intValue(FormProduct::F_TYPE_PRODUCT, type));

    // Secondary toolbar.
    ToolbarSecondaryFrame* bar = toolbarSecondary();
    Button* save = bar->addSaveButton();
    mButtonSave = save;
    connect(save, &QAbstractButton::clicked, this, &FrameEditOneProduct::saveProperties);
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
    mTabWidget = new QTabWidget(content);
    layoutContent->addWidget(mTabWidget);

    // Tabs: the switchable ones in this order, then prices and SEO, always shown.
    mTabGeneral = new TabGeneralWidget(this, product);
    addProductTab(mTabGeneral);
    mTabQuantity = new TabQuantity(this, product);
    addProductTab(mTabQuantity);
    mTabCombination = new TabCombinationWidget(this, product);
    addProductTab(mTabCombination);
    connect(mTabCombination, &TabCombinationWidget::declinaisonChanged, mTabCombination,
            &TabEditionCommon::updateTabTitle);
    addProductTab(new TabDelivery(this, product));
    addProductTab(new TabDematResource(this, product));
    mTabWidget->addTab(new TabPrice(this, product), tr("Prices"));
    mTabWidget->addTab(new TabSEO(this, product), tr("SEO tab title"));

    resize(900, 600);
    connect(mForm, &Form::modified, MainWindowTitleManager::instance(), &MainWindowTitleManager::setModificationPending);
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    connect(dispatcher, &GlobalNexaDBEventDispatcher::currentLangChanged, this, &FrameEditOneProduct::onCurrentLangChanged);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::currentLangChanged, this, &FrameEditOneProduct::updateAttributeButton);

    mForm->changeLang(GlobalNexaDBEventDispatcher::currentIdLang());
    retrieveProperties();
    updateAllTabs();
    mTabWidget->setCurrentIndex(0);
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
    mMapAttachedFilesBySqlId.clear();
    mMapAttachedFilesByTempId.clear();
    for (NetSqlRecordFile* file : list_product_attached_files()) {
        mMapAttachedFilesBySqlId.insert(file->nsId().sqlId(), file);
        mMapAttachedFilesByTempId.insert(file->tempId().id(), file);
    }
    if (mTabCombination)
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
        QWidget* current = mTabWidget->currentWidget();
        mTabWidget->insertTab(index, tab, title);
        if (current)
            mTabWidget->setCurrentWidget(current);
    } else if (!visible && isPage) {
        if (mTabWidget->currentWidget() == tab)
            mTabWidget->setCurrentIndex(0);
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
    if (page >= 0)
        mTabWidget->setTabText(page, tab->titleTab());
    if (visible && !wasOnScreen)
        mTabWidget->setCurrentWidget(tab);
}

void FrameEditOneProduct::updateAllTabs()
{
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
    QStringList shown;
    for (qint64 id : mTabCombination->currentGroupAttributes())
        shown << names.value(id);
    mButtonCombinations->setText(tr("Edit combinations") + QStringLiteral(" ( ") + shown.join(QStringLiteral(", "))
                                 + QStringLiteral(")"));
}

void FrameEditOneProduct::updateTitleWindowProduct()
{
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

void FrameEditOneProduct::reportSaveError(const QString& message)
{
    mSaveErrors << message;
}

void FrameEditOneProduct::retrieveProperties()
{
    mForm->retrieveValues();
    for (int i = 0; i < mTabWidget->count(); ++i) {
        if (auto* tab = qobject_cast<TabEditionCommon*>(mTabWidget->widget(i)))
            tab->retrieveProperties();
    }
    mForm->setDocumentUnmodified();
}

bool FrameEditOneProduct::saveProperties()
{
    if (!mForm->isModified())
        return true;
    if (!mForm->validate(this, true))
        return false;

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
    const bool saved = writeProduct(pages);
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
    mForm->setDocumentUnmodified();
    return true;
}

bool FrameEditOneProduct::writeProduct(const QList<TabEditionCommon*>& pages)
{
    const LocalSqlDatabase* database = mDocument->activeSqlDatabase();
    TransactionSqlToken token(database, QStringLiteral("product editor save"));
    if (!token.isActive())
        return false;
    // Rolled back, the document is again as before the save (a new one without sql id).
    Document before;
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

    QList<TabEditionCommon*> writers = pages;
    if (mTabCombination && !pages.contains(mTabCombination))
        writers << mTabCombination;
    for (TabEditionCommon* tab : qAsConst(writers)) {
        tab->saveProperties();
        if (!mSaveErrors.isEmpty())
            return false;
    }
    // The links between combinations and attached files need the combinations model, which
    // the combinations tab does not hold yet: there is nothing to link.

    if (!mForm->saveValues(false) || !mDocument->saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "saving the product's values failed";
        return false;
    }
    return token.commit();
}

void FrameEditOneProduct::goPreviousProduct()
{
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
    if (dialog.exec() == QDialog::Accepted && mTabCombination)
        mTabCombination->refreshProductAttributeMap();
}

void FrameEditOneProduct::onCurrentLangChanged()
{
    mForm->changeLang(GlobalNexaDBEventDispatcher::currentIdLang());
}

void FrameEditOneProduct::onSetProductAttributeGroups()
{
    if (!mTabCombination || !mTabCombination->chooseProductAttributeGroups())
        return;
    updateAllTabs();
    VisibilityProductsGuiObjects vis;
    computeVisibilityProductsObjects(&vis);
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

void FrameEditOneProduct::reject()
{
    if (mForm->isModified()) {
        const auto answer = MessageBoxDravo::question(this, QString(), tr("Save changes before quit ?"),
                                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            accept();
            return;
        }
    }
    mForm->cancel();
    FrameMarketBaseDialog::reject();
}
