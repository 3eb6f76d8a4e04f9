/*
 * Opens dialogs, wizards and main-window frames one at a time and fails when one needs more room
 * than a small screen leaves, or hides a button. A table of factories feeds one data-driven test:
 * a row carries an index, the factory builds the window from a per-row fixture, and the shared
 * check shows and measures it. Module settings take a longer path, through the listing's add
 * button and two nested modal dialogs, before reaching the same check. All of it relies on the
 * shop project that is opened once at the start and closed at the end.
 */
#include "tst_dialog_sizes.h"

#include "AdvancedSearchDialogProducts.h"
#include "AdvancedSearchPropertiesProducts.h"
#include "AuthenticationWidget.h"
#include "CategoryManager.h"
#include "ChoiceModuleDialog.h"
#include "ConnexionEditDialog.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "CountryChooserDialog.h"
#include "DanglingRows.h"
#include "DeliveryZoneIdentifier.h"
#include "DocumentCategory.h"
#include "DocumentProduct.h"
#include "EditModuleDialog.h"
#include "EditProjectNameDialog.h"
#include "EditZoneDialog.h"
#include "EditionCategoryDialog.h"
#include "EditionShopBaseUrlDialog.h"
#include "EditionTaxRuleDialog.h"
#include "EmailTesterDialog.h"
#include "FinalShopCheckup.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionClientsCommandes.h"
#include "FrameEditionPayments.h"
#include "FrameEditionPersonalisation.h"
#include "FrameEditionProducts.h"
#include "FrameEditionReglesFraisPort.h"
#include "FrameEditionReglesPromotion.h"
#include "FrameEditionTaxes.h"
#include "FrameExportStatistics.h"
#include "FrameGeneral.h"
#include "FrameGlobalParameters.h"
#include "FrameTraductionMessages.h"
#include "LocalizedMessage.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ManagementCategoriesDialog.h"
#include "MarketDatabaseModel.h"
#include "MerchantClicks.h"
#include "ModalWidgets.h"
#include "ModuleShop.h"
#include "NewCaracteristicDialog.h"
#include "NewProductDialog.h"
#include "NewProjectDialog.h"
#include "NumericValueFacetSettingsDialog.h"
#include "PreferenceDialog.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "RuleTaxItem.h"
#include "SecretStore.h"
#include "SelectAttributesDialog.h"
#include "SelectGroupAttributesDialog.h"
#include "SendEmailSettings.h"
#include "ServerManagementDialog.h"
#include "ServerSettings.h"
#include "ShopProjectServer.h"
#include "TagManagerDialog.h"
#include "ThreadWorkerDialog.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "WebServiceSettings.h"
#include "WidgetListingEditModule.h"
#include "WidgetManagementAttributes.h"
#include "WidgetManagementCaracteristiques.h"
#include "WizardImportPrestashopDialog.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"

#include <QAbstractScrollArea>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The smallest screen a merchant uses, less a task bar (40) and a window's title bar (30).
const QSize SCREEN(1366, 768);
// Comes to 1366 × 698. It is both the size given to frames and the limit for what a window may
// take.
const QSize SCREEN_AREA(1366, 768 - 40 - 30);

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

// Width and height are compared separately and the limits are inclusive: 1366 × 698 passes, 1000 ×
// 699 does not.
bool fitsScreen(const QSize& size)
{
    return size.width() <= SCREEN_AREA.width() && size.height() <= SCREEN_AREA.height();
}

// The buttons of `window` that the merchant can't see whole: outside it, or cut by a parent.
// Buttons inside a scroll area count as reachable: the merchant scrolls to them.
QStringList buttonsOffScreen(QWidget* window)
{
    QStringList cut;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // A button on a hidden page or in a hidden parent is not visible either, so only what
        // shows at opening is judged.
        if (!button->isVisible())
            continue;
        bool scrolled = false;
        // The walk stops before `window`, so a window that is itself a scroll area does not excuse
        // its own buttons.
        for (QWidget* parent = button->parentWidget(); parent && parent != window; parent = parent->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(parent);
        if (scrolled)
            continue;
        // mapTo() needs `window` to be an ancestor of the button, which findChildren() guarantees.
        const QRect inWindow(button->mapTo(window, QPoint()), button->size());
        // The first test finds buttons reaching past the window's edge, the second those clipped
        // further in. A button 80 wide in a parent that shows only 60 of it leaves a strip of 20,
        // so the region is not empty and the button is reported.
        if (!window->rect().contains(inWindow) || !(QRegion(button->rect()) - button->visibleRegion()).isEmpty())
            cut << clickedWidgetName(button);
    }
    return cut;
}

// Shows `window` as the merchant's screen does and checks it fits: opened at most as large as
// the screen leaves room for (`frame`: a frame fills the main window, so it opens at that
// size), never needing more than that, and with every button on screen at the size it opens.
void checkFitsScreen(QWidget* window, bool frame)
{
    // Only frames are given a size; a dialog must keep the one it picks itself, since that is what
    // is measured.
    if (frame)
        window->resize(SCREEN_AREA);
    // A failing QVERIFY returns from this helper only, so the caller carries on after it and must
    // still close what it opened.
    QVERIFY(showOnScreen(window));
    settleScreen(window);
    // Read after the window is shown, because layouts may still change the size up to then.
    const QSize opened = window->size();
    // Takes the larger of the layout's minimum and the one set on the widget, per dimension: 900 ×
    // 400 and 600 × 500 give 900 × 500. Without a layout the hint is normally invalid (-1 × -1)
    // and the set minimum decides.
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    QVERIFY2(fitsScreen(opened), qPrintable(QStringLiteral("opens at %1").arg(sizeText(opened))));
    QVERIFY2(fitsScreen(needed), qPrintable(QStringLiteral("needs %1").arg(sizeText(needed))));
    const QStringList cut = buttonsOffScreen(window);
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("buttons off screen: ") + cut.join(QStringLiteral(", "))));
}

// Asked anew at each call, so the project must be open before a factory that uses it runs.
const LocalSqlDatabase* sizesDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

long long sizesLang()
{
    return GlobalNexaDBEventDispatcher::currentIdLang();
}

// Objects a dialog is built on, kept while it is open.
struct DialogFixture
{
    // Holds the category tree, whose item the category dialog edits; the tree must outlive that
    // dialog.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<DocumentProduct> product;
    std::unique_ptr<AdvancedSearchPropertiesProducts> filter;
    std::unique_ptr<ConnexionWalletManager> wallet;
    std::unique_ptr<RuleTaxItem> rule;
    std::unique_ptr<DeliveryZoneIdentifier> zone;
    // The dialog receives the address of this list, as another does of `settings`, so the fixture
    // must stay in place while the window exists.
    QList<RelationRecord> relations;
    QString settings;
};

struct DialogCase
{
    // Becomes the data row's tag, so it should be unique to tell failures apart.
    const char* name;
    // True for a page of the main window, which is resized to the screen area before it is shown.
    bool frame;
    // The caller owns the returned widget. Null means the window could not be built, and the row
    // then fails.
    std::function<QWidget*(DialogFixture&)> make;
};

// Built on the first call and kept, so an index handed out by the data function still names the
// same case in the test. Building the list creates no widget; the factories run one per row.
const QList<DialogCase>& dialogCases()
{
    static const QList<DialogCase> cases{
        {"project manager", false, [](DialogFixture&) { return new ProjectManagerDialog; }},
        {"new project", false, [](DialogFixture&) { return new NewProjectDialog; }},
        {"project name", false, [](DialogFixture&) { return new EditProjectNameDialog(nullptr, QStringLiteral("shop")); }},
        {"preferences", false, [](DialogFixture&) { return new PreferenceDialog; }},
        {"new product", false, [](DialogFixture&) { return new NewProductDialog; }},
        {"tags", false, [](DialogFixture&) { return new TagManagerDialog; }},
        {"advanced search", false,
         [](DialogFixture& f) {
             // Stored in the fixture because the dialog gets only a raw pointer.
             f.filter.reset(new AdvancedSearchPropertiesProducts);
             return new AdvancedSearchDialogProducts(nullptr, f.filter.get());
         }},
        {"categories", false, [](DialogFixture&) { return new ManagementCategoriesDialog; }},
        {"category", false,
         [](DialogFixture& f) -> QWidget* {
             auto* tree = new TreeCategoriesWidget;
             f.owner.reset(tree);
             tree->setEditable(true);
             tree->refresh();
             // With no root, or a first child that is not a TreeCategoryItem, `item` is null; the
             // factory then returns null and the row fails instead of dereferencing it. The
             // category saved in initTestCase() gives the root a child.
             auto* item = tree->rootItem() ? dynamic_cast<TreeCategoryItem*>(tree->rootItem()->child(0)) : nullptr;
             return item ? new EditionCategoryDialog(nullptr, item) : nullptr;
         }},
        {"attributes", false, [](DialogFixture&) { return new WidgetManagementAttributes; }},
        {"characteristics", false, [](DialogFixture&) { return new WidgetManagementCaracteristiques; }},
        {"new attribute group", false,
         [](DialogFixture&) { return new NewCaracteristicDialog(nullptr, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP); }},
        {"new characteristic", false,
         [](DialogFixture&) { return new NewCaracteristicDialog(nullptr, MarketDatabaseModel::DOCUMENT_CARACTERISTIC); }},
        {"facet settings", false,
         [](DialogFixture& f) { return new NumericValueFacetSettingsDialog(nullptr, &f.settings); }},
        {"product's attribute groups", false,
         [](DialogFixture& f) {
             f.product.reset(new DocumentProduct(sizesDb(), sizesLang()));
             return new SelectGroupAttributesDialog(nullptr, f.product.get(), &f.relations);
         }},
        {"attributes to combine", false,
         [](DialogFixture&) { return new SelectAttributesDialog(nullptr, sizesDb(), QList<qint64>(), nullptr); }},
        {"delivery zone", false,
         [](DialogFixture& f) {
             // The "tax rule's zone" case opens the same dialog with the flag set to true, so both
             // variants are measured.
             f.zone.reset(new DeliveryZoneIdentifier);
             return new EditZoneDialog(nullptr, false, f.zone.get());
         }},
        {"tax rule", false,
         [](DialogFixture& f) {
             f.rule.reset(new RuleTaxItem);
             return new EditionTaxRuleDialog(
                 nullptr, DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("FR")), f.rule.get());
         }},
        {"tax rule's zone", false,
         [](DialogFixture& f) {
             f.zone.reset(new DeliveryZoneIdentifier);
             return new EditZoneDialog(nullptr, true, f.zone.get());
         }},
        {"country", false, [](DialogFixture&) { return new CountryChooserDialog(nullptr, QStringList()); }},
        {"payment choice", false,
         [](DialogFixture&) { return new ChoiceModuleDialog(nullptr, ModuleShopManager::TYPE_MODULE_PAYMENT, QStringList()); }},
        {"shop address", false,
         [](DialogFixture&) {
             return new EditionShopBaseUrlDialog(nullptr, QStringLiteral("https://shop.example.com/"),
                                                 QStringLiteral("https://example.com/shop/"));
         }},
        {"e-mail test", false,
         [](DialogFixture&) {
             return new EmailTesterDialog(nullptr, nullptr, QStringLiteral("shop@example.test"), SendEmailSettings(),
                                          SynchroProcessCommon::CONTEXT_WORKER_THREAD, WebServiceSettings(), nullptr);
         }},
        {"check-up", false,
         [](DialogFixture&) {
             // The same message is passed twice, so the dialog has more than one entry to lay out.
             ShopCheckupMessage message;
             message.setMessage(QStringLiteral("Give the shop a contact e-mail address."));
             return new FinalShopCheckupDialog(nullptr, {message, message});
         }},
        {"wallet", false, [](DialogFixture&) { return new ConnexionWalletDialog; }},
        {"connection", false,
         [](DialogFixture& f) {
             // The dialog takes the manager by dereferenced pointer, so the fixture keeps the
             // object for as long as the window lives.
             f.wallet.reset(new ConnexionWalletManager);
             return new ConnexionEditDialog(nullptr, ServerSettings(), *f.wallet);
         }},
        {"authentication", false,
         [](DialogFixture&) { return new AuthenticationWidget(nullptr, QStringLiteral("https://shop.example.com/")); }},
        {"server management", false,
         [](DialogFixture&) { return new ServerManagementDialog(nullptr, ProjectShop::instance()); }},
        {"install wizard", false, [](DialogFixture&) { return new WizardInstallDialog(nullptr, ProjectShop::instance()); }},
        {"join wizard", false, [](DialogFixture&) { return new WizardJoinDialog(nullptr, ProjectShop::instance()); }},
        {"PrestaShop import wizard", false, [](DialogFixture&) { return new WizardImportPrestashopDialog; }},
        {"work in progress", false, [](DialogFixture&) { return new ThreadWorkerDialog(nullptr, QStringLiteral("Duplication")); }},
        {"frame: products", true, [](DialogFixture&) { return new FrameEditionProducts(nullptr); }},
        {"frame: product", true,
         [](DialogFixture& f) {
             f.product.reset(new DocumentProduct(sizesDb(), sizesLang()));
             return new FrameEditOneProduct(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, f.product.get());
         }},
        {"frame: payments", true, [](DialogFixture&) { return new FrameEditionPayments(nullptr); }},
        {"frame: delivery", true, [](DialogFixture&) { return new FrameEditionReglesFraisPort(nullptr); }},
        {"frame: taxes", true, [](DialogFixture&) { return new FrameEditionTaxes(nullptr); }},
        {"frame: general", true, [](DialogFixture&) { return new FrameGeneral(nullptr); }},
        {"frame: languages", true, [](DialogFixture&) { return new FrameGlobalParameters(nullptr); }},
        {"frame: orders", true, [](DialogFixture&) { return new FrameEditionClientsCommandes(nullptr); }},
        {"frame: look", true, [](DialogFixture&) { return new FrameEditionPersonalisation(nullptr); }},
        {"frame: promotions", true, [](DialogFixture&) { return new FrameEditionReglesPromotion(nullptr); }},
        {"frame: statistics", true, [](DialogFixture&) { return new FrameExportStatistics(nullptr); }},
        {"frame: messages", true, [](DialogFixture&) { return new FrameTraductionMessages(nullptr, static_cast<DataLocalizer::ModeLocalizer>(1), LocalizedMessage::localizerConfig()); }},
    };
    return cases;
}

} // namespace

// Runs once before the data functions and tests; if a check fails here, QtTest skips them all.
void TestDialogSizes::initTestCase()
{
    QVERIFY(mFolder.isValid());
    // Set before the project is opened, so that code reading the variable from then on finds
    // "file".
    qputenv(SecretStore::ENV_STORE, "file");
    QString why;
    QVERIFY2(openNewShopProject(mFolder.filePath(QStringLiteral("shop")), &why), qPrintable(why));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    // A new category under the root, needed by the "category" case, which edits the root's first
    // child.
    DocumentCategory category(sizesDb(), sizesLang());
    category.setLocalizedName(QStringLiteral("Shoes"));
    long long root = -1;
    // Fills `root`; a failure stops here, before -1 could be used as a parent id.
    QVERIFY(CategoryManager(sizesDb()).retrieveRootCategoryItemId(root));
    category.setParentCategoryId(root);
    QVERIFY(category.saveAndMarkAsUpdated());
}

// Closes the project while its folder still exists: `mFolder` deletes the folder only when the
// test object is destroyed.
void TestDialogSizes::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Runs after each data row, when the test's local window and fixture are already destroyed, so
// rows written while a dialog closes are checked as well.
void TestDialogSizes::cleanup()
{
    verifyNoDanglingRows();
}

void TestDialogSizes::dialogFitsSmallScreen_data()
{
    // The row carries an index rather than the case itself, which holds a std::function and would
    // need a registered metatype.
    QTest::addColumn<int>("index");
    for (int i = 0; i < dialogCases().size(); ++i)
        QTest::newRow(dialogCases().at(i).name) << i;
}

void TestDialogSizes::dialogFitsSmallScreen()
{
    QFETCH(int, index);
    const DialogCase& dialogCase = dialogCases().at(index);
    // Declared before `window` so that it is destroyed after it: the dialog may still use the
    // fixture's objects while closing.
    DialogFixture fixture;
    std::unique_ptr<QWidget> window(dialogCase.make(fixture));
    // Catches a factory that returned null, before the window is used.
    QVERIFY(window);
    checkFitsScreen(window.get(), dialogCase.frame);
}

void TestDialogSizes::moduleSettingsFitSmallScreen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("module");
    // Local to this function, so the rows keep copies of the ids and no ModuleShop pointers.
    ModuleShopManager modules;
    // The type travels as an int and is cast back to the enum in the test.
    for (auto type : {ModuleShopManager::TYPE_MODULE_PAYMENT, ModuleShopManager::TYPE_MODULE_DELIVERY,
                      ModuleShopManager::TYPE_MODULE_TAX_RULE}) {
        for (const ModuleShop* module : modules.listModules(type))
            QTest::newRow(qPrintable(module->idModule())) << int(type) << module->idModule();
    }
}

// The settings of each module, opened as the merchant adds it from its listing.
void TestDialogSizes::moduleSettingsFitSmallScreen()
{
    QFETCH(int, type);
    QFETCH(QString, module);
    QWidget window;
    // Belongs to `window`, which is on the stack and deletes it on return.
    auto* listing = new WidgetListingEditModule(&window, ModuleShopManager::TypeShopModule(type));
    (new QVBoxLayout(&window))->addWidget(listing);
    window.resize(SCREEN_AREA);
    QVERIFY(showOnScreen(&window));
    // Both flags are set by the handlers below while the last click is still being processed, and
    // read once it returns.
    bool offered = false;
    bool opened = false;
    // Registered before the click on the add button, because a modal dialog blocks that click
    // until it closes.
    onNextModal<ChoiceModuleDialog>([&](ChoiceModuleDialog* choice) {
        QListWidget* list = choice->listWidget();
        for (int i = 0; i < list->count(); ++i) {
            // Compares ids, not pointers: the data function listed its modules through a manager
            // of its own that no longer exists.
            if (list->item(i)->data(Qt::UserRole).value<ModuleShop*>()->idModule() == module) {
                // Scrolled to first, as the rectangle of an item out of view lies outside the
                // viewport and the click would miss it.
                list->scrollToItem(list->item(i));
                // visualItemRect() is in viewport coordinates, so the click goes to the viewport
                // and not to the list.
                merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                offered = true;
            }
        }
        // Closes the dialog so that the click which opened it can return; the check of `offered`
        // then reports the failure.
        if (!offered) {
            choice->reject();
            return;
        }
        // Must be in place before OK is clicked, since that click opens the settings dialog.
        onNextModal<EditModuleDialog>([&opened](EditModuleDialog* dialog) {
            opened = true;
            // Even if a check fails inside, control comes back here and the dialog is still
            // rejected, so the modal loop ends.
            checkFitsScreen(dialog, false);
            dialog->reject();
        });
        merchantClick(choice->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    // Starts the whole chain: add button, module choice, OK, settings dialog.
    merchantClick(listing->findChild<QPushButton*>(QStringLiteral("bt_add_module")));
    // Checked before `opened`, so a module absent from the list is told apart from one whose
    // settings never opened.
    QVERIFY2(offered, "the module is not offered");
    QVERIFY(opened);
}
