// The screens a newcomer opens on a shop made from a demo, with the translations loaded as the
// application loads them: no visible text may still be a source text whose English differs
// (a text shown untranslated), nor a Designer placeholder ("#...").
#include "TestMain.h"
#include "DemoProjects.h"
#include "ModalWidgets.h"
#include "TestFiles.h"
#include "TranslationFile.h"

#include "AdvancedSearchDialogOrders.h"
#include "AuthenticationWidget.h"
#include "Button.h"
#include "CommonMessages.h"
#include "ConnexionEditDialog.h"
#include "ConnexionWalletManager.h"
#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewOrders.h"
#include "EditionAddressDialog.h"
#include "EditionStatusDialog.h"
#include "FrameEditionClientsCommandes.h"
#include "FrameEditionCustomer.h"
#include "FrameEditionOrder.h"
#include "FrameExportStatistics.h"
#include "TableCustomer.h"
#include "TableOrder.h"
#include "TableOrderCartRow.h"
#include "TablePostalAddress.h"
#include "WidgetDisplayAddress.h"
#include "WidgetEditionOrder.h"
#include "DBViewProducts.h"
#include "DashboardWidget.h"
#include "DemoDatas.h"
#include "EditPromoCartRuleDialog.h"
#include "EditPromoCatalogRuleDialog.h"
#include "FrameDashboard.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionProducts.h"
#include "FrameEditionReglesPromotion.h"
#include "FrameMarketBaseDialog.h"
#include "LocalizedMessage.h"
#include "MarketDatabaseModel.h"
#include "NewProductDialog.h"
#include "NewProjectDialog.h"
#include "ProductSelectionWidget.h"
#include "ProductsSelectorDialog.h"
#include "ProjectManagerDialog.h"
#include "ProjectSettings.h"
#include "ProjectShop.h"
#include "TablePromoRulesWidget.h"
#include "ToolbarFrame.h"
#include "WidgetGlobalPromotion.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The application settings are read while the QApplication is built: the program's folders are
// pointed into a temporary folder before main().
QTemporaryDir& testFolder()
{
    // Built on the first call, so it exists when the initializer below needs it, whatever the
    // order of the other globals. The folder is removed with its content when the program exits.
    static QTemporaryDir folder;
    return folder;
}
// A constant at namespace scope is initialised before main(), and that is what runs the lambda
// early enough. The value itself is just true; whether the folder could be made is tested in
// initTestCase().
const bool gTestFolders = [] {
    useTestFolders(testFolder().path());
    return true;
}();

// A source text whose English differs from it: seen on screen, it was shown untranslated.
struct UntranslatedKey
{
    QString where; // context and source
    // Kept beside the pattern because short keys are compared as whole texts.
    QString source;
    QRegularExpression pattern; // the source with its %1/%n markers standing for any text
};

// Turns the finished messages into the list that check() searches for on each screen.
QList<UntranslatedKey> keysReadingOtherwise(const QList<TsMessage>& messages)
{
    QList<UntranslatedKey> keys;
    for (const TsMessage& message : messages) {
        // When a translation equals the source, seeing that text proves nothing, so the message
        // gives no key. Unfinished messages are left out too, as they have no settled English to
        // compare with.
        if (!message.finished || message.translations.contains(message.source))
            continue;
        QString pattern = QRegularExpression::escape(message.source);
        pattern.replace(QRegularExpression(QStringLiteral("%(\\d{1,2}|n)")), QStringLiteral(".*"));
        // Whole words only: "Reset avail" is not inside "Reset available stock".
        pattern = QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)");
        // The two look-arounds only ask that no word character touches the key, so "Declnaison
        // tab" is still found in "Declnaison tab (3)".
        keys << UntranslatedKey{message.where(), message.source, QRegularExpression(pattern)};
    }
    return keys;
}

// The texts a person reads on `window` and its visible widgets, each with where it shows.
QList<QPair<QString, QString>> visibleTexts(QWidget* window)
{
    QList<QPair<QString, QString>> texts;
    // findChildren() goes down the whole tree but leaves out the window itself, so it is put in
    // front. A dialog owned by the window is a child as well and is read with it while visible.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : qAsConst(widgets)) {
        // A widget on a tab that is not current, or in a window not yet shown, is not visible
        // either. A walk therefore has to bring a page to the front before its texts count.
        if (!widget->isVisible())
            continue;
        const QString where = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                              + widget->objectName();
        // Blank texts are dropped; the others are kept as they are, with their outer spaces.
        auto add = [&](const QString& text) {
            if (!text.trimmed().isEmpty())
                texts << qMakePair(text, where);
        };
        // A title set on an embedded widget is not displayed, so only real windows give theirs.
        if (widget->isWindow())
            add(widget->windowTitle());
        // The chain stops at the first class that fits. Edits give their placeholder and not their
        // content, which is data rather than interface text. Combo boxes and lists give all their
        // items, even those not in view at the moment.
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            add(box->title());
        else if (auto* bar = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i)
                add(bar->tabText(i));
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            add(edit->placeholderText());
        else if (auto* edit = qobject_cast<QTextEdit*>(widget))
            add(edit->placeholderText());
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
            add(edit->placeholderText());
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                add(list->item(i)->text());
        // Column titles are painted from the model and are no widgets of their own, so they are
        // asked from it. Hidden columns are skipped, and cells are not read because they hold the
        // shop's data.
        if (auto* table = qobject_cast<QTableView*>(widget)) {
            const QHeaderView* header = table->horizontalHeader();
            for (int section = 0; table->model() && section < header->count(); ++section)
                if (!header->isSectionHidden(section))
                    add(table->model()->headerData(section, Qt::Horizontal).toString());
        }
    }
    return texts;
}

// An order of the shop with its customer, addresses and a cart row, as a synchronisation
// brings them (the demo shops have none); false when a save fails.
bool saveEnglishScreensOrder(const LocalSqlDatabase* database)
{
    // Saves one document and returns its row id, or -1 when the save fails, so each "> 0" below
    // means "saved". An owner type of -1 stands for a document with no owner, such as the
    // customer.
    const auto save = [database](DocumentID::TypeDocument type, const QMap<QString, QVariant>& values,
                                 DocumentID::TypeDocument ownerType, long long owner) {
        Document document(database, type, -1);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            document.setValue(it.key(), it.value());
        if (ownerType >= 0)
            document.setIdToForeignKey(ownerType, owner);
        // The id is read after the save, since the document was built with -1.
        return document.saveAndMarkAsUpdated() ? document.sqlId() : -1;
    };
    // The same values are saved twice, once under the customer and once under the order.
    const QMap<QString, QVariant> address = {{TablePostalAddress::F_FULLNAME, "Ann Martin"},
                                             {TablePostalAddress::F_STREET1, "1 Rue Neuve"},
                                             {TablePostalAddress::F_CITY, "Paris"},
                                             {TablePostalAddress::F_TYPE_ADDRESS, TablePostalAddress::TYPE_ADRESS_DELIVERY}};
    const long long customer = save(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT,
                                    {{TableCustomer::F_FULLNAME, "Ann Martin"}, {TableCustomer::F_EMAIL, "ann@example.com"}},
                                    -1, -1);
    // Comes after the customer because the order's foreign key needs the customer's id.
    const long long order = save(MarketDatabaseModel::DOCUMENT_ORDER,
                                 {{TableOrder::F_ORDER_IDENTIFIER, "A-1"}, {TableOrder::F_STATUT_ORDER, TableOrder::SHIPPED},
                                  {TableOrder::F_TYPE_PAYMENT, "check"}, {TableOrder::F_TOTAL_PAID, 42.0},
                                  {TableOrder::F_CURRENCY, "EUR"}},
                                 MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, customer);
    // The chain stops at the first failure, so addresses and cart row are only saved once both
    // owners have a valid id.
    return customer > 0 && order > 0
        && save(MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, address, MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT,
                customer) > 0
        && save(MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, address, MarketDatabaseModel::DOCUMENT_ORDER, order) > 0
        && save(MarketDatabaseModel::DOCUMENT_ORDER_CART_ROW,
                {{TableOrderCartRow::F_DESCRIPTION, "Scarf"}, {TableOrderCartRow::F_PRICE, 21.0},
                 {TableOrderCartRow::F_SHIPPING_LABEL, "Colissimo"}},
                MarketDatabaseModel::DOCUMENT_ORDER, order) > 0;
}

} // namespace

// The walks open one screen after another and hand each to check(), which adds to mFaults instead
// of failing. One run can so list many texts at once, and demoShopReadsEnglish() gives the verdict
// at its end. A window that does not open is a different matter: the walks mostly verify that on
// the spot.
class TestEnglishScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void walkerFindsKeysAndPlaceholders();
    void demoShopReadsEnglish_data();
    void demoShopReadsEnglish();
    void adminPasswordHasOneName();

private:
    // Records the texts of `window` that read as untranslated source texts, or as placeholders.
    void check(QWidget* window, const QString& screen);
    QString openProjectFromDemo(const QString& demo);
    void walkProductsFrame(FrameEditionProducts* frame);
    void walkPromotionsFrame(FrameEditionReglesPromotion* frame);
    // Clicks the tile labelled `label` and runs `walk` in the frame it opens.
    template <typename Frame>
    void walkTile(FrameDashboard* dashboard, const QString& label, std::function<void(Frame*)> walk);
    void walkOrdersFrame(FrameEditionClientsCommandes* frame);
    void walkExportFrame(FrameExportStatistics* frame);

    // Filled once by initTestCase() and only read afterwards.
    QList<UntranslatedKey> mKeys;
    // Shared by all walks, so a test clears it before its first check().
    QStringList mFaults;
};

void TestEnglishScreens::initTestCase()
{
    QVERIFY(gTestFolders && testFolder().isValid());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // As main() does once the application exists.
    QVERIFY(LocalizedMessage::load(QStringLiteral("en")) > 0);
    // The count above shows that texts were loaded; this shows that they are the English ones.
    QCOMPARE(LocalizedMessage::loadedLanguage(), QStringLiteral("en"));
    MarketDatabaseModel::initCustomTranslationNexaDBForShop();
    QVERIFY(ProjectShop::instance());
    QVERIFY(offerBuildDemoProjects());

    QString error;
    // The file is read from the source tree. When it cannot be opened or parsed, readTsFile()
    // fills the error and the next check stops the whole test.
    mKeys = keysReadingOtherwise(readTsFile(qEnvironmentVariable("TM_SOURCE_DIR")
                                                + QStringLiteral("/resources/translations/tessaline_en.ts"),
                                            &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With no keys, no text could be reported as untranslated and the screens would pass unread,
    // so an empty list is a failure.
    QVERIFY(!mKeys.isEmpty());
}

void TestEnglishScreens::cleanup()
{
    // Runs after each test and each data row, so one demo's project is closed before the next is
    // made. The rows are checked first, while the project is still open.
    verifyNoDanglingRows();
    Project::instance()->closeProject();
    ProjectSettings::settings()->closeProject();
}

void TestEnglishScreens::check(QWidget* window, const QString& screen)
{
    // Needs a "#" at the very start and a letter after it: "#AVAIL" is caught, "#12" and "Order
    // #A" are not.
    static const QRegularExpression placeholder(QStringLiteral("^#[A-Za-z]"));
    for (const auto& shown : visibleTexts(window)) {
        const QString& text = shown.first;
        // The three values go in with one arg() call, which replaces the markers in a single pass.
        // With chained calls, a "%1" inside the shown text would be taken for a marker.
        const QString seen = QStringLiteral("\"%1\" in %2, %3").arg(text, screen, shown.second);
        if (text.contains(placeholder))
            mFaults << QStringLiteral("placeholder shown: ") + seen;
        // One text can hold several keys and gives a fault for each of them.
        for (const UntranslatedKey& key : qAsConst(mKeys)) {
            // Short keys ("B", "Id") only count whole; longer ones also inside a composed text.
            const bool matches = key.source.size() < 4 ? text == key.source : key.pattern.match(text).hasMatch();
            // A key like "B" would match as a whole word in "Plan B", which is why keys under four
            // characters must equal the full text.
            if (matches)
                mFaults << QStringLiteral("untranslated %1: %2").arg(key.where, seen);
        }
    }
}

// The walk itself: a key shown as it is, inside a composed text or as a placeholder is found;
// an English text holding a key's first words is not.
void TestEnglishScreens::walkerFindsKeysAndPlaceholders()
{
    // Tests the walker on known content, so that an empty fault list from the demo shops means
    // something.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Product name long label")));
    layout->addWidget(new QLabel(QStringLiteral("Declnaison tab (3)")));
    layout->addWidget(new QLabel(QStringLiteral("#AVAIL")));
    layout->addWidget(new QLabel(QStringLiteral("Reset available stock")));
    // Hidden, this label must not be reported; the count of three below leaves no room for it.
    auto* hidden = new QLabel(QStringLiteral("Quantity tab title"));
    layout->addWidget(hidden);
    hidden->hide();
    // Without show() none of the labels would be visible and check() would find nothing.
    window.show();
    mFaults.clear();
    check(&window, QStringLiteral("sample"));
    // Five labels give three faults: the exact key, the key before "(3)" and the placeholder. They
    // come in the order the labels were added, which the indexes below rely on.
    QCOMPARE(mFaults.size(), 3);
    QVERIFY(mFaults.at(0).contains(QStringLiteral("FormProduct: \"Product name long label\"")));
    QVERIFY(mFaults.at(1).contains(QStringLiteral("TabCombinationWidget: \"Declnaison tab\"")));
    QVERIFY(mFaults.at(2).startsWith(QStringLiteral("placeholder shown: \"#AVAIL\"")));
}

// Makes a project from the demo as the project manager does; the project folder.
QString TestEnglishScreens::openProjectFromDemo(const QString& demo)
{
    // Both dialogs are opened with show() and not exec(), so the code keeps control and can read
    // and fill them in a straight line.
    ProjectManagerDialog manager;
    manager.show();
    check(&manager, QStringLiteral("project manager"));

    // Declared after its parent, so it is destroyed first; the manager then has no child on the
    // stack left to delete.
    NewProjectDialog creation(&manager);
    creation.show();
    check(&creation, QStringLiteral("new project"));
    auto* list = creation.findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int row = 0; list && row < list->count(); ++row) {
        // Rows are matched by the end of their folder path, which does not change with the
        // language as the label may. With no match the selection stays as the dialog set it.
        if (list->item(row)->data(NewProjectDialog::ROLE_FOLDER).toString().endsWith(demo))
            list->setCurrentRow(row);
    }
    // Named after the demo, so the two data rows give their projects different names.
    creation.findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(demo + QStringLiteral(" shop"));
    creation.accept();
    // A project that was not created and one that does not open both give an empty string, which
    // the caller takes as failure.
    if (creation.projectPath().isEmpty() || !manager.openProjectDir(creation.projectPath(), true))
        return QString();
    return creation.projectPath();
}

void TestEnglishScreens::walkProductsFrame(FrameEditionProducts* frame)
{
    check(frame, QStringLiteral("products"));
    Button* edit = nullptr;
    Button* add = nullptr;
    for (Button* button : frame->toolbarSecondary()->findChildren<Button*>()) {
        // Compared through the frame's own tr(), so the search uses the same translated text as
        // the button.
        if (button->text() == FrameEditionProducts::tr("Edit selected products"))
            edit = button;
        else if (button->text() == FrameEditionProducts::tr("Add product"))
            add = button;
    }
    // Inside a helper a failed QVERIFY records the failure and returns from the helper alone; the
    // calling test goes on.
    QVERIFY(edit && add);

    // The first product of the list, each tab of its editor in turn.
    QVERIFY(frame->viewProducts()->dbView()->setCurrentRow(0));
    bool missed = false;
    // Declared outside the handler and captured by reference, so the number of pages read is still
    // known once the editor has closed.
    int tabs = 0;
    // Set up before the click: a modal window holds the click until it closes, so the walk through
    // it must already be waiting.
    onNextModal<FrameEditOneProduct>(
        [&](FrameEditOneProduct* editor) {
            QTabWidget* pages = editor->tabWidget();
            for (tabs = 0; tabs < pages->count(); ++tabs) {
                // Only the current page is visible to check(), so each one is brought to the
                // front; the events are then processed to let it settle before it is read.
                pages->setCurrentIndex(tabs);
                QCoreApplication::processEvents();
                check(editor, QStringLiteral("product editor, tab \"%1\"").arg(pages->tabText(tabs)));
            }
            editor->FrameMarketBaseDialog::reject(); // leaves without the save question
        },
        &missed);
    merchantClick(edit, Qt::LeftButton);
    QVERIFY2(!missed, "no product editor opened");
    // The loop leaves the page count in this variable: three pages give 3 and pass, two fail.
    QVERIFY(tabs > 2);

    onNextModal<NewProductDialog>(
        [&](NewProductDialog* dialog) {
            check(dialog, QStringLiteral("new product"));
            // Found by its standard role, so the button's text does not matter.
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close));
        },
        &missed);
    merchantClick(add, Qt::LeftButton);
    QVERIFY2(!missed, "no new-product dialog opened");
}

// The promotions page with the demo's rules, a rule of each kind in its dialog, and the picker.
void TestEnglishScreens::walkPromotionsFrame(FrameEditionReglesPromotion* frame)
{
    check(frame, QStringLiteral("promotions"));
    WidgetGlobalPromotion* page = frame->page();
    TablePromoRulesWidget* carts = page->tableCartRules();
    bool missed = false;
    // A demo without cart rules has nothing to edit; the new-rule dialog further down still gets
    // the form read.
    if (carts->rowCount() > 0) {
        // Editing works on the selection, so a row has to be selected first.
        carts->selectRow(0);
        onNextModal<EditPromoCartRuleDialog>(
            [&](EditPromoCartRuleDialog* dialog) {
                check(dialog, QStringLiteral("cart rule"));
                dialog->reject();
            },
            &missed);
        carts->editSelectedElements();
        QVERIFY2(!missed, "no cart rule dialog opened");
    }
    onNextModal<EditPromoCartRuleDialog>(
        [&](EditPromoCartRuleDialog* dialog) {
            check(dialog, QStringLiteral("new cart rule"));
            dialog->reject();
        },
        &missed);
    carts->addNewElement();
    QVERIFY2(!missed, "no new cart rule dialog opened");
    // One handler serves both branches below, as editing a rule and adding one open the same kind
    // of dialog.
    onNextModal<EditPromoCatalogRuleDialog>(
        [&](EditPromoCatalogRuleDialog* dialog) {
            check(dialog, QStringLiteral("catalogue rule"));
            // The picker opens while the rule dialog is still up, so it has a flag of its own,
            // apart from the outer one.
            bool pickerMissed = false;
            onNextModal<ProductsSelectorDialog>(
                [&](ProductsSelectorDialog* picker) {
                    check(picker, QStringLiteral("product picker"));
                    picker->reject();
                },
                &pickerMissed);
            // Calls the click slot by name, so the button can be found as a plain QWidget without
            // knowing its class.
            QMetaObject::invokeMethod(dialog->selectionWidget()->findChild<QWidget*>(QStringLiteral("button_role_1")),
                                      "click");
            QVERIFY2(!pickerMissed, "no product picker opened");
            dialog->reject();
        },
        &missed);
    TablePromoRulesWidget* catalogs = page->tableCatalogRules();
    // With rules in the demo the first is edited, otherwise a new one is started, so the dialog is
    // read in both cases.
    if (catalogs->rowCount() > 0) {
        catalogs->selectRow(0);
        catalogs->editSelectedElements();
    } else {
        catalogs->addNewElement();
    }
    QVERIFY2(!missed, "no catalogue rule dialog opened");
}

// Callers write the frame type out, because it cannot be deduced from a lambda passed as
// std::function. It must fit the window that the tile opens, since the handler receives it as that
// type.
template <typename Frame>
void TestEnglishScreens::walkTile(FrameDashboard* dashboard, const QString& label, std::function<void(Frame*)> walk)
{
    TuileItemWidget* tile = nullptr;
    for (TuileItemWidget* candidate : dashboard->dashboardWidget()->tuileBoard()->tuiles()) {
        if (candidate->label() == label)
            tile = candidate;
    }
    // The label is the failure message, so a tile that is not found is named.
    QVERIFY2(tile, qPrintable(label));
    bool missed = false;
    onNextModal<Frame>(
        [&](Frame* frame) {
            // The walk runs while the frame is open; the back button then closes it and frees the
            // dashboard for the next tile.
            walk(frame);
            merchantClick(frame->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    merchantClick(tile, Qt::LeftButton);
    QVERIFY2(!missed, qPrintable(QStringLiteral("no frame opened by ") + label));
}

void TestEnglishScreens::walkOrdersFrame(FrameEditionClientsCommandes* frame)
{
    // Rows 0 of the orders and customers lists come from saveEnglishScreensOrder(), which has to
    // run before this tile is opened.
    check(frame, QStringLiteral("orders"));
    bool missed = false;
    // The order's sheet, its status dialog and its address editor.
    QVERIFY(frame->viewOrders()->dbView()->setCurrentRow(0));
    // The sheet's handler opens two more dialogs, one after the other, and each is prepared just
    // before the click that opens it. All three windows are given the same flag, read once after
    // the sheet has closed.
    onNextModal<FrameEditionOrder>(
        [&](FrameEditionOrder* sheet) {
            check(sheet, QStringLiteral("order sheet"));
            onNextModal<EditionStatusDialog>([&](EditionStatusDialog* dialog) {
                check(dialog, QStringLiteral("order status"));
                dialog->reject();
            }, &missed);
            // Looked up by object name, which stays the same in any language.
            merchantClick(sheet->findChild<QPushButton*>(QStringLiteral("bt_change_status")), Qt::LeftButton);
            onNextModal<EditionAddressDialog>([&](EditionAddressDialog* dialog) {
                check(dialog, QStringLiteral("address"));
                dialog->reject();
            }, &missed);
            merchantClick(sheet->sheet()->deliveryBox()->modifyButton(), Qt::LeftButton);
            merchantClick(sheet->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    for (QWidget* item : frame->toolbarItems(FrameEditionClientsCommandes::VIEW_ORDERS)) {
        // Toolbar items are plain widgets; one that is not a Button gives null here and is
        // skipped.
        auto* button = qobject_cast<Button*>(item);
        if (button && button->text() == CommonMessages::labelButtonOpen())
            merchantClick(button, Qt::LeftButton);
    }
    QVERIFY2(!missed, "a window of the order did not open");
    onNextModal<AdvancedSearchDialogOrders>([&](AdvancedSearchDialogOrders* dialog) {
        check(dialog, QStringLiteral("orders search"));
        dialog->reject();
    }, &missed);
    for (QToolButton* button : frame->viewOrders()->findChildren<QToolButton*>()) {
        // The search button has no accessor, so it is found under the orders list by its
        // translated text.
        if (button->text() == NexaDBView::tr("Advanced search"))
            merchantClick(button, Qt::LeftButton);
    }
    QVERIFY2(!missed, "no orders search opened");

    // The customers list and a customer's sheet.
    merchantClick(frame->toggles()->button(FrameEditionClientsCommandes::VIEW_CUSTOMERS), Qt::LeftButton);
    // The same frame is read again, because the toggle has changed which of its widgets are
    // visible.
    check(frame, QStringLiteral("customers"));
    QVERIFY(frame->viewCustomers()->dbView()->setCurrentRow(0));
    onNextModal<FrameEditionCustomer>(
        [&](FrameEditionCustomer* sheet) {
            check(sheet, QStringLiteral("customer sheet"));
            merchantClick(sheet->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    for (QWidget* item : frame->toolbarItems(FrameEditionClientsCommandes::VIEW_CUSTOMERS)) {
        auto* button = qobject_cast<Button*>(item);
        if (button && button->text() == CommonMessages::labelButtonOpen())
            merchantClick(button, Qt::LeftButton);
    }
    QVERIFY2(!missed, "no customer sheet opened");
}

void TestEnglishScreens::walkExportFrame(FrameExportStatistics* frame)
{
    check(frame, QStringLiteral("export"));
    auto* type = frame->findChild<QComboBox*>(QStringLiteral("cb_type_object"));
    type->setFocus();
    // Down moves the combo box on by one entry, as a merchant would at the keyboard. The frame is
    // then read a second time for the texts of the other report.
    QTest::keyClick(type, Qt::Key_Down);
    check(frame, QStringLiteral("export, customers report"));
}

void TestEnglishScreens::demoShopReadsEnglish_data()
{
    // The cells are built as QString to agree with this column type, which QFETCH also names.
    QTest::addColumn<QString>("demo");
    QTest::newRow("fashion") << QString(DemoDatas::KEY_SHOP_FASHION);
    QTest::newRow("numeric products") << QString(DemoDatas::KEY_NUMERIC_PRODUCTS);
}

void TestEnglishScreens::demoShopReadsEnglish()
{
    QFETCH(QString, demo);
    // Folder and demo key are joined without a separator, so one of them has to bring it. A
    // missing folder stops the test here with its reason, before any dialog opens.
    QVERIFY2(QFileInfo(offeredDemoProjectsFolder() + demo).isDir(), "the build made no demo projects");
    mFaults.clear();
    // A message box would block the walk: it is checked, noted and closed.
    QTimer boxes;
    // The timer also fires inside the event loop of a modal window, so it gets its turn while the
    // walk is blocked.
    boxes.setInterval(20);
    connect(&boxes, &QTimer::timeout, this, [this] {
        // Other modal windows fail this cast and are left to the onNextModal() handlers.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            check(box, QStringLiteral("message box"));
            // A message box is a fault even when its text is English; the text is noted to show
            // what went wrong.
            mFaults << QStringLiteral("unexpected message: ") + box->text();
            box->reject();
        }
    });
    // Started before the project is made, so boxes raised by its creation are covered too.
    boxes.start();
    // The project must be open before the dashboard is built. On failure, the faults noted so far
    // are printed, with the text of any message box among them.
    QVERIFY2(!openProjectFromDemo(demo).isEmpty(), qPrintable(mFaults.join(QLatin1Char('\n'))));

    FrameDashboard dashboard;
    dashboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
    check(&dashboard, QStringLiteral("dashboard"));

    walkTile<FrameEditionProducts>(&dashboard, DashboardWidget::tr("Products edition"),
                                   [this](FrameEditionProducts* frame) { walkProductsFrame(frame); });
    walkTile<FrameEditionReglesPromotion>(&dashboard, DashboardWidget::tr("Discount management"),
                                          [this](FrameEditionReglesPromotion* frame) { walkPromotionsFrame(frame); });

    // Saved into the open project's database after the first two walks and before the orders tile,
    // so the lists have rows to show when that frame opens.
    QVERIFY(saveEnglishScreensOrder(Project::instance()->activeLocalDB()));
    walkTile<FrameEditionClientsCommandes>(&dashboard, DashboardWidget::tr("Orders and customers"),
                                           [this](FrameEditionClientsCommandes* frame) { walkOrdersFrame(frame); });
    walkTile<FrameExportStatistics>(&dashboard, DashboardWidget::tr("Export / Statistics"),
                                    [this](FrameExportStatistics* frame) { walkExportFrame(frame); });

    // The settings frames, and the dialogs they open first.
    const QList<QPair<QString, QString>> frames = {{DashboardWidget::tr("General"), QStringLiteral("bt_email_settings")},
                                                   {DashboardWidget::tr("Design shop"), QStringLiteral("bt_choose_preset")},
                                                   {DashboardWidget::tr("Localization and currencies"), QString()},
                                                   {DashboardWidget::tr("Application messages"), QString()}};
    for (const auto& frame : frames) {
        const QString screen = frame.first;
        const QString dialogButton = frame.second;
        // The walk uses only what the base class offers, so one handler type fits the four
        // settings frames.
        walkTile<FrameMarketBaseDialog>(&dashboard, screen, [this, screen, dialogButton](FrameMarketBaseDialog* opened) {
            check(opened, screen);
            // "Localization and currencies" and "Application messages" name no button: the frame
            // is read and nothing more is opened.
            if (dialogButton.isEmpty())
                return;
            auto* button = opened->findChild<QAbstractButton*>(dialogButton);
            if (!button) {
                // Noted instead of verified, so the remaining frames are still walked and reported
                // in the same run.
                mFaults << QStringLiteral("no button %1 on %2").arg(dialogButton, screen);
                return;
            }
            bool noDialog = false;
            // Any QDialog will do here, since the handler only reads it and closes it.
            onNextModal<QDialog>(
                [this, screen](QDialog* dialog) {
                    check(dialog, screen + QStringLiteral(" dialog"));
                    dialog->reject();
                },
                &noDialog);
            merchantClick(button, Qt::LeftButton);
            if (noDialog)
                mFaults << QStringLiteral("no dialog opened on ") + screen;
        });
    }

    // A fault names the screen and the widget, so only exact repeats fall together; the same text
    // on two screens stays listed twice.
    mFaults.removeDuplicates();
    // One warning for each fault; noquote() prints it as it is, without escaping the quotes around
    // the text.
    for (const QString& fault : qAsConst(mFaults))
        qWarning().noquote() << fault;
    // The single verdict for all the faults gathered since the start of the row.
    QVERIFY2(mFaults.isEmpty(), qPrintable(QStringLiteral("%1 text(s) not in English, listed above").arg(mFaults.size())));
}

// The shop's admin password goes by one name wherever it is typed: the password question, the
// install and join wizards, the connection's form.
void TestEnglishScreens::adminPasswordHasOneName()
{
    // A label belongs to a field through its buddy, so the prompt is found by the field's object
    // name, whatever the layout. With no such label the result is empty and fails the comparison
    // below.
    const auto promptOf = [](QWidget* window, const QString& field) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() && label->buddy()->objectName() == field)
                return label->text();
        }
        return QString();
    };
    ConnexionWalletManager wallet;
    // The windows are built but not shown: label texts can be read without that, and
    // visibleTexts() is not used here.
    AuthenticationWidget question(nullptr, QStringLiteral("https://shop.example.com/"));
    WizardInstallDialog install(nullptr, ProjectShop::instance());
    WizardJoinDialog join(nullptr, ProjectShop::instance());
    ConnexionEditDialog connexion(nullptr, ServerSettings(), wallet);
    // The connection's form names its field "adminPassword", unlike the other three.
    const QStringList prompts{promptOf(&question, QStringLiteral("password")), promptOf(&install, QStringLiteral("password")),
                              promptOf(&join, QStringLiteral("password")), promptOf(&connexion, QStringLiteral("adminPassword"))};
    // Case is ignored because a prompt may start with a capital. A "&" shortcut mark inside the
    // phrase, as in "shop &admin password", would break the match. A failure prints the four
    // prompts side by side, so the one that differs can be seen.
    for (const QString& prompt : prompts)
        QVERIFY2(prompt.contains(QStringLiteral("shop admin password"), Qt::CaseInsensitive), qPrintable(prompts.join(" | ")));
}

TM_REGISTER_TEST(TestEnglishScreens);
#include "tst_english_screens.moc"
