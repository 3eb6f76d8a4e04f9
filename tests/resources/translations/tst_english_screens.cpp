// The screens a newcomer opens on a shop made from a demo, with the translations loaded as the
// application loads them: no visible text may still be a source text whose English differs
// (a text shown untranslated), nor a Designer placeholder ("#...").
#include "TestMain.h"
#include "DemoProjects.h"
#include "ModalWidgets.h"
#include "TestFiles.h"
#include "TranslationFile.h"

#include "Button.h"
#include "DBView.h"
#include "DBViewProducts.h"
#include "DashboardWidget.h"
#include "DemoDatas.h"
#include "FrameDashboard.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionProducts.h"
#include "FrameMarketBaseDialog.h"
#include "LocalizedMessage.h"
#include "MarketDatabaseModel.h"
#include "NewProductDialog.h"
#include "NewProjectDialog.h"
#include "ProjectManagerDialog.h"
#include "ProjectSettings.h"
#include "ProjectShop.h"
#include "ToolbarFrame.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"

#include <QAbstractButton>
#include <QComboBox>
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
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The application settings are read while the QApplication is built: the program's folders are
// pointed into a temporary folder before main().
QTemporaryDir& testFolder()
{
    static QTemporaryDir folder;
    return folder;
}
const bool gTestFolders = [] {
    useTestFolders(testFolder().path());
    return true;
}();

// A source text whose English differs from it: seen on screen, it was shown untranslated.
struct UntranslatedKey
{
    QString where; // context and source
    QString source;
    QRegularExpression pattern; // the source with its %1/%n markers standing for any text
};

QList<UntranslatedKey> keysReadingOtherwise(const QList<TsMessage>& messages)
{
    QList<UntranslatedKey> keys;
    for (const TsMessage& message : messages) {
        if (!message.finished || message.translations.contains(message.source))
            continue;
        QString pattern = QRegularExpression::escape(message.source);
        pattern.replace(QRegularExpression(QStringLiteral("%(\\d{1,2}|n)")), QStringLiteral(".*"));
        // Whole words only: "Reset avail" is not inside "Reset available stock".
        pattern = QStringLiteral("(?<!\\w)") + pattern + QStringLiteral("(?!\\w)");
        keys << UntranslatedKey{message.where(), message.source, QRegularExpression(pattern)};
    }
    return keys;
}

// The texts a person reads on `window` and its visible widgets, each with where it shows.
QList<QPair<QString, QString>> visibleTexts(QWidget* window)
{
    QList<QPair<QString, QString>> texts;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : qAsConst(widgets)) {
        if (!widget->isVisible())
            continue;
        const QString where = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                              + widget->objectName();
        auto add = [&](const QString& text) {
            if (!text.trimmed().isEmpty())
                texts << qMakePair(text, where);
        };
        if (widget->isWindow())
            add(widget->windowTitle());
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
        if (auto* table = qobject_cast<QTableView*>(widget)) {
            const QHeaderView* header = table->horizontalHeader();
            for (int section = 0; table->model() && section < header->count(); ++section)
                if (!header->isSectionHidden(section))
                    add(table->model()->headerData(section, Qt::Horizontal).toString());
        }
    }
    return texts;
}

} // namespace

class TestEnglishScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void walkerFindsKeysAndPlaceholders();
    void demoShopReadsEnglish_data();
    void demoShopReadsEnglish();

private:
    // Records the texts of `window` that read as untranslated source texts, or as placeholders.
    void check(QWidget* window, const QString& screen);
    QString openProjectFromDemo(const QString& demo);
    void walkProductsFrame(FrameEditionProducts* frame);

    QList<UntranslatedKey> mKeys;
    QStringList mFaults;
};

void TestEnglishScreens::initTestCase()
{
    QVERIFY(gTestFolders && testFolder().isValid());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // As main() does once the application exists.
    QVERIFY(LocalizedMessage::load(QStringLiteral("en")) > 0);
    QCOMPARE(LocalizedMessage::loadedLanguage(), QStringLiteral("en"));
    MarketDatabaseModel::initCustomTranslationNexaDBForShop();
    QVERIFY(ProjectShop::instance());
    QVERIFY(offerBuildDemoProjects());

    QString error;
    mKeys = keysReadingOtherwise(readTsFile(qEnvironmentVariable("TM_SOURCE_DIR")
                                                + QStringLiteral("/resources/translations/tessaline_en.ts"),
                                            &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!mKeys.isEmpty());
}

void TestEnglishScreens::cleanup()
{
    Project::instance()->closeProject();
    ProjectSettings::settings()->closeProject();
}

void TestEnglishScreens::check(QWidget* window, const QString& screen)
{
    static const QRegularExpression placeholder(QStringLiteral("^#[A-Za-z]"));
    for (const auto& shown : visibleTexts(window)) {
        const QString& text = shown.first;
        const QString seen = QStringLiteral("\"%1\" in %2, %3").arg(text, screen, shown.second);
        if (text.contains(placeholder))
            mFaults << QStringLiteral("placeholder shown: ") + seen;
        for (const UntranslatedKey& key : qAsConst(mKeys)) {
            // Short keys ("B", "Id") only count whole; longer ones also inside a composed text.
            const bool matches = key.source.size() < 4 ? text == key.source : key.pattern.match(text).hasMatch();
            if (matches)
                mFaults << QStringLiteral("untranslated %1: %2").arg(key.where, seen);
        }
    }
}

// The walk itself: a key shown as it is, inside a composed text or as a placeholder is found;
// an English text holding a key's first words is not.
void TestEnglishScreens::walkerFindsKeysAndPlaceholders()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Product name long label")));
    layout->addWidget(new QLabel(QStringLiteral("Declnaison tab (3)")));
    layout->addWidget(new QLabel(QStringLiteral("#AVAIL")));
    layout->addWidget(new QLabel(QStringLiteral("Reset available stock")));
    auto* hidden = new QLabel(QStringLiteral("Quantity tab title"));
    layout->addWidget(hidden);
    hidden->hide();
    window.show();
    mFaults.clear();
    check(&window, QStringLiteral("sample"));
    QCOMPARE(mFaults.size(), 3);
    QVERIFY(mFaults.at(0).contains(QStringLiteral("FormProduct: \"Product name long label\"")));
    QVERIFY(mFaults.at(1).contains(QStringLiteral("TabCombinationWidget: \"Declnaison tab\"")));
    QVERIFY(mFaults.at(2).startsWith(QStringLiteral("placeholder shown: \"#AVAIL\"")));
}

// Makes a project from the demo as the project manager does; the project folder.
QString TestEnglishScreens::openProjectFromDemo(const QString& demo)
{
    ProjectManagerDialog manager;
    manager.show();
    check(&manager, QStringLiteral("project manager"));

    NewProjectDialog creation(&manager);
    creation.show();
    check(&creation, QStringLiteral("new project"));
    auto* list = creation.findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->data(NewProjectDialog::ROLE_FOLDER).toString().endsWith(demo))
            list->setCurrentRow(row);
    }
    creation.findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(demo + QStringLiteral(" shop"));
    creation.accept();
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
        if (button->text() == FrameEditionProducts::tr("Edit selected products"))
            edit = button;
        else if (button->text() == FrameEditionProducts::tr("Add product"))
            add = button;
    }
    QVERIFY(edit && add);

    // The first product of the list, each tab of its editor in turn.
    QVERIFY(frame->viewProducts()->dbView()->setCurrentRow(0));
    bool missed = false;
    int tabs = 0;
    onNextModal<FrameEditOneProduct>(
        [&](FrameEditOneProduct* editor) {
            QTabWidget* pages = editor->tabWidget();
            for (tabs = 0; tabs < pages->count(); ++tabs) {
                pages->setCurrentIndex(tabs);
                QCoreApplication::processEvents();
                check(editor, QStringLiteral("product editor, tab \"%1\"").arg(pages->tabText(tabs)));
            }
            editor->FrameMarketBaseDialog::reject(); // leaves without the save question
        },
        &missed);
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY2(!missed, "no product editor opened");
    QVERIFY(tabs > 2);

    onNextModal<NewProductDialog>(
        [&](NewProductDialog* dialog) {
            check(dialog, QStringLiteral("new product"));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        },
        &missed);
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY2(!missed, "no new-product dialog opened");
}

void TestEnglishScreens::demoShopReadsEnglish_data()
{
    QTest::addColumn<QString>("demo");
    QTest::newRow("fashion") << QString(DemoDatas::KEY_SHOP_FASHION);
    QTest::newRow("numeric products") << QString(DemoDatas::KEY_NUMERIC_PRODUCTS);
}

void TestEnglishScreens::demoShopReadsEnglish()
{
    QFETCH(QString, demo);
    QVERIFY2(QFileInfo(offeredDemoProjectsFolder() + demo).isDir(), "the build made no demo projects");
    mFaults.clear();
    // A message box would block the walk: it is checked, noted and closed.
    QTimer boxes;
    boxes.setInterval(20);
    connect(&boxes, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            check(box, QStringLiteral("message box"));
            mFaults << QStringLiteral("unexpected message: ") + box->text();
            box->reject();
        }
    });
    boxes.start();
    QVERIFY2(!openProjectFromDemo(demo).isEmpty(), qPrintable(mFaults.join(QLatin1Char('\n'))));

    FrameDashboard dashboard;
    dashboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
    check(&dashboard, QStringLiteral("dashboard"));

    TuileItemWidget* products = nullptr;
    for (TuileItemWidget* tile : dashboard.dashboardWidget()->tuileBoard()->tuiles()) {
        if (tile->label() == DashboardWidget::tr("Products edition"))
            products = tile;
    }
    QVERIFY(products);
    bool missed = false;
    onNextModal<FrameEditionProducts>(
        [&](FrameEditionProducts* frame) {
            walkProductsFrame(frame);
            QTest::mouseClick(frame->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    QTest::mouseClick(products, Qt::LeftButton);
    QVERIFY2(!missed, "no products frame opened");

    // The settings frames, and the dialogs they open first.
    const QList<QPair<QString, QString>> frames = {{DashboardWidget::tr("General"), QStringLiteral("bt_email_settings")},
                                                   {DashboardWidget::tr("Design shop"), QStringLiteral("bt_choose_preset")},
                                                   {DashboardWidget::tr("Localization and currencies"), QString()},
                                                   {DashboardWidget::tr("Application messages"), QString()}};
    for (const auto& frame : frames) {
        TuileItemWidget* tile = nullptr;
        for (TuileItemWidget* candidate : dashboard.dashboardWidget()->tuileBoard()->tuiles()) {
            if (candidate->label() == frame.first)
                tile = candidate;
        }
        QVERIFY2(tile, qPrintable(frame.first));
        missed = false;
        const QString screen = frame.first;
        const QString dialogButton = frame.second;
        auto visited = std::make_shared<bool>(false);
        onNextModal<FrameMarketBaseDialog>(
            [this, screen, dialogButton, visited](FrameMarketBaseDialog* opened) {
                *visited = true;
                check(opened, screen);
                auto* button = dialogButton.isEmpty() ? nullptr : opened->findChild<QAbstractButton*>(dialogButton);
                if (button) {
                    bool noDialog = false;
                    onNextModal<QDialog>(
                        [this, screen](QDialog* dialog) {
                            check(dialog, screen + QStringLiteral(" dialog"));
                            dialog->reject();
                        },
                        &noDialog);
                    QTest::mouseClick(button, Qt::LeftButton);
                    if (noDialog)
                        mFaults << QStringLiteral("no dialog opened on ") + screen;
                }
                QTest::mouseClick(opened->toolbar()->backButton(), Qt::LeftButton);
            },
            &missed);
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY2(*visited, qPrintable(QStringLiteral("no frame opened by ") + frame.first));
    }

    mFaults.removeDuplicates();
    for (const QString& fault : qAsConst(mFaults))
        qWarning().noquote() << fault;
    QVERIFY2(mFaults.isEmpty(), qPrintable(QStringLiteral("%1 text(s) not in English, listed above").arg(mFaults.size())));
}

TM_REGISTER_TEST(TestEnglishScreens);
#include "tst_english_screens.moc"
