// The import wizard as the merchant drives it, against a PrestaShop host on 127.0.0.1: the
// connection added and tested in the wallet dialog, the installation chosen, the import
// followed row by row, the question before cancelling it, and the finish slide's report.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "LocalRows.h"
#include "MerchantClicks.h"
#include "MissingPart.h"
#include "ModalWidgets.h"
#include "PrestaHostFixture.h"
#include "PrestaWizardCourse.h"
#include "QuestionReplies.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "ConnexionEditDialog.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "Field.h"
#include "MarketDatabaseModel.h"
#include "NetSqlTable.h"
#include "PrestaServerScripts.h"
#include "ProjectShop.h"
#include "Slide03PrestaInstallsInfos.h"
#include "Slide05ShopImportFinish.h"
#include "TableCategory.h"
#include "TableDeclinaison.h"
#include "TableResourceFile.h"
#include "TableProduct.h"
#include "ThreadImportPresta.h"
#include "WizardImportPrestashopDialog.h"
#include "WizardSlideError.h"
#include "WizardSlideProgress.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const int PRODUCTS = 300;

// Clicks the field as the merchant does and types over its text, into the focused widget.
void typeInField(QWidget* dialog, const QString& name, const QString& text)
{
    auto* field = dialog->findChild<QWidget*>(name);
    QVERIFY2(field, qPrintable(name));
    // The merchant's click brings the window to the front first (a window shown before it may
    // still take the activation on a busy machine).
    if (QApplication::activeWindow() != dialog->window()) {
        dialog->activateWindow();
        QVERIFY2(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog->window(); }, CONDITION_WAIT_MS),
                 qPrintable(name + QStringLiteral(": the window does not come to the front")));
    }
    // A spin box is clicked in its text.
    auto* spin = qobject_cast<QSpinBox*>(field);
    QVERIFY(merchantClick(spin ? spin->findChild<QLineEdit*>() : field));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused && (focused == field || focused->parentWidget() == field),
             qPrintable(name + QStringLiteral(" did not take the focus")));
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_Delete);
    QTest::keyClicks(focused, text);
}

// Answers the next question box with `answer`; `asked` receives its text.
void answerNextQuestion(QMessageBox::StandardButton answer, QString* asked)
{
    onNextModal<QMessageBox>([answer, asked](QMessageBox* box) {
        const ModalInHand hand(box);
        *asked = box->text();
        merchantClick(box->button(answer));
    });
}

} // namespace

class TestPrestaWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { verifyNoDanglingRows(); }
    void emptyWalletSaysHowToAddAConnection();
    void importAddingTheConnectionInTheWallet();
    void cancelAnsweredYesLeavesTheProjectAsBefore();
    void importEndingWhileCancelIsAskedShowsTheFinish();
    void failureShowsWhatFailed();
    void noInstallationFoundClosesWithoutAQuestion();
    void cancelWhileNothingRunsAsksNothing_data();
    void cancelWhileNothingRunsAsksNothing();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    int importedCount(const QString& tableName) const;
    // What the import leaves on the host: every file under its scripts' folder.
    QStringList scriptsOnHost() const;
    // Shows the wizard, chooses the wallet's only connection and the first installation found,
    // and starts the import: the wizard is on its import slide, the thread held by the gate.
    std::shared_ptr<ImportGate> startImport(WizardImportPrestashopDialog& wizard);
    // Shows the wizard, chooses the wallet's connection and waits for the installations found.
    bool discover(WizardImportPrestashopDialog& wizard);
    // Chooses the wallet's connection on the first slide.
    void chooseConnection(WizardImportPrestashopDialog& wizard);

    PrestaHostFixture mHost;
    QTemporaryDir mDir;
    const QString mConnexionName = QStringLiteral("My PrestaShop");
};

void TestPrestaWizard::initTestCase()
{
    QVERIFY(mDir.isValid());
    QString why;
    if (!mHost.start(&why))
        TM_MISSING(qPrintable("the PrestaShop host can't start here: " + why));
    QVERIFY2(mHost.sql({"INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES"
                        " (1, 'Fran\u00e7ais', 1, 'fr', 'fr'), (2, 'English', 1, 'en', 'en-us')",
                        "INSERT INTO tsh_category (id_category, id_parent, level_depth, nleft, nright, active, date_add, date_upd,"
                        " is_root_category) VALUES (1, 0, 0, 1, 8, 1, NOW(), NOW(), 0), (2, 1, 1, 2, 7, 1, NOW(), NOW(), 1),"
                        " (3, 2, 2, 3, 4, 1, NOW(), NOW(), 0), (4, 2, 2, 5, 6, 0, NOW(), NOW(), 0)",
                        "INSERT INTO tsh_category_lang (id_category, id_shop, id_lang, name, link_rewrite) VALUES"
                        " (1, 1, 1, 'Racine', 'racine'), (2, 1, 1, 'Accueil', 'accueil'), (3, 1, 1, 'V\u00eatements', 'vetements'),"
                        " (3, 1, 2, 'Clothes', 'clothes'), (4, 1, 1, 'Archives', 'archives'), (4, 1, 2, 'Archive', 'archive')",
                        // Enough products for the import to be followed row by row.
                        QStringLiteral("INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference,"
                                       " weight, date_add, date_upd) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                       " WHERE i < %1) SELECT i, 3, 1, i, CONCAT('REF-', i), 0.5, NOW(), NOW() FROM n")
                            .arg(PRODUCTS),
                        "INSERT INTO tsh_product_lang (id_product, id_shop, id_lang, name, link_rewrite, description, description_short)"
                        " SELECT id_product, 1, l.id_lang, CONCAT(IF(l.id_lang = 1, 'Produit ', 'Product '), id_product),"
                        " CONCAT('p-', id_product), '', '' FROM tsh_product JOIN tsh_lang l",
                        "INSERT INTO tsh_category_product (id_category, id_product, position) SELECT 3, id_product, id_product"
                        " FROM tsh_product",
                        // A link to a product the shop does not have: left out.
                        "INSERT INTO tsh_category_product (id_category, id_product, position) VALUES (3, 9999, 1)",
                        // Image 11 has no file on the host, image 12's file is no image.
                        "INSERT INTO tsh_image (id_image, id_product, position, cover) VALUES (10, 1, 1, 1), (11, 2, 1, 1),"
                        " (12, 3, 1, 1)"},
                       &why),
             qPrintable(why));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    mHost.put(QStringLiteral("img/p/1/0/10.jpg"), bytes);
    mHost.put(QStringLiteral("img/p/1/2/12.jpg"), QByteArrayLiteral("<html>Not found</html>"));
    mHost.put(QStringLiteral("tm_api/presta_discover/.keep"), QByteArray());
    mHost.putInstall16(QString());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString project = mDir.filePath(QStringLiteral("project/"));
    QDir().mkpath(project);
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
}

void TestPrestaWizard::cleanupTestCase()
{
    if (db())
        ProjectShop::instance()->closeProject();
    mHost.stop();
}

int TestPrestaWizard::importedCount(const QString& tableName) const
{
    const NetSqlTable* table = db()->base_modele()->getNsTable(tableName);
    const Field* imported = table ? table->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID) : nullptr;
    if (!imported)
        return -1;
    const QStringList rows = localRows(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND %2 <> ''")
                                                 .arg(table->sqlName(), imported->sqlName()));
    return rows.value(0).toInt();
}

QStringList TestPrestaWizard::scriptsOnHost() const
{
    return mHost.importScripts();
}

// Slide 0 on an empty wallet: it says how to add a connection; closing asks nothing.
void TestPrestaWizard::emptyWalletSaysHowToAddAConnection()
{
    QVERIFY(ConnexionWalletManager().connexionIds().isEmpty());
    WizardImportPrestashopDialog wizard;
    QVERIFY(showOnScreen(&wizard));
    QCOMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_SERVER));
    auto* howTo = wizard.findChild<QLabel*>(QStringLiteral("label_how_to"));
    QVERIFY(howTo && howTo->isVisible());
    QVERIFY2(howTo->text().contains(QStringLiteral("\"Add...\"")) && howTo->text().contains(QStringLiteral("\"Test\"")),
             qPrintable(howTo->text()));
    QVERIFY(wizard.findChild<QPushButton*>(QStringLiteral("bt_choose_cloud"))->isVisible());
    QVERIFY(!wizard.buttonNext()->isEnabled());
    QVERIFY(!clickAsksAQuestion(wizard.buttonCancel()));
    QVERIFY(!wizard.isVisible());
}

// The whole course: the connection added and tested in the wallet, the installation chosen,
// Cancel answered No while the import runs (it goes on), the finish slide's report.
void TestPrestaWizard::importAddingTheConnectionInTheWallet()
{
    const ServerSettings host = mHost.settings();
    WizardImportPrestashopDialog wizard;
    QSignalSpy succeeded(&wizard, &WizardImportPrestashopDialog::finishedSuccessfully);
    QVERIFY(showOnScreen(&wizard));
    bool walletMissed = false;
    onNextModal<ConnexionWalletDialog>(
        [&](ConnexionWalletDialog* wallet) {
            const ModalInHand hand(wallet);
            // The wizard's test: FTP, web access and PHP 5.4.0 at least.
            QCOMPARE(wallet->serverTesterConfig().minPhpVersion(), QStringLiteral("5.4.0"));
            QVERIFY(wallet->serverTesterConfig().testCodesToRun().testFlag(ServerTesterConfig::TEST_PHP_VERSION));
            bool editorMissed = false;
            onNextModal<ConnexionEditDialog>(
                [&](ConnexionEditDialog* editor) {
                    const ModalInHand hand(editor);
                    typeInField(editor, QStringLiteral("name"), mConnexionName);
                    typeInField(editor, QStringLiteral("url"), host.publicFullAdress());
                    typeInField(editor, QStringLiteral("ftpHost"), host.ftpHost());
                    typeInField(editor, QStringLiteral("ftpPort"), QString::number(host.ftpPort()));
                    typeInField(editor, QStringLiteral("ftpUser"), host.ftpUser());
                    typeInField(editor, QStringLiteral("ftpPassword"), host.ftpPassword());
                    if (!host.ftpFolder().isEmpty())
                        typeInField(editor, QStringLiteral("ftpFolder"), host.ftpFolder());
                    merchantClick(editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
                },
                &editorMissed);
            merchantClick(wallet->findChild<QPushButton*>(QStringLiteral("add")));
            QVERIFY(!editorMissed);
            auto* list = wallet->findChild<QListWidget*>(QStringLiteral("connexions"));
            QCOMPARE(list->count(), 1);
            clickRow(list, 0);
            merchantClick(wallet->findChild<QPushButton*>(QStringLiteral("test")));
            TM_TRY_VERIFY(!wallet->isTesting());
            // Passed, PHP's version checked.
            const QString works = ConnexionWalletDialog::tr("The connection works (PHP %1).");
            QVERIFY2(wallet->testResult().startsWith(works.left(works.indexOf(QLatin1Char('%'))))
                         && !wallet->testResult().contains(ConnexionWalletDialog::tr("not tested")),
                     qPrintable(wallet->testResult()));
            merchantClick(wallet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &walletMissed);
    merchantClick(wizard.findChild<QPushButton*>(QStringLiteral("bt_choose_cloud")));
    QVERIFY(!walletMissed);
    QCOMPARE(wizard.findChild<QLabel*>(QStringLiteral("label_url_cloud"))->text(), host.publicFullAdress());
    QVERIFY(!wizard.findChild<QLabel*>(QStringLiteral("label_how_to"))->isVisible());
    merchantClick(wizard.buttonNext());

    // The installations found; none chosen yet.
    TM_TRY_COMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_INSTALLS));
    auto* installs = wizard.findChild<QListWidget*>(QStringLiteral("listWidget"));
    QCOMPARE(installs->count(), 1);
    QCOMPARE(installs->item(0)->text(), QStringLiteral("Prestashop (1.6.1.24)"));
    auto* selected = wizard.findChild<QLabel*>(QStringLiteral("label_selected_install"));
    QCOMPARE(selected->text(), Slide03PrestaInstallsInfos::tr("Select a valid prestashop install to import"));
    QVERIFY(!wizard.buttonNext()->isEnabled());
    clickRow(installs, 0);
    QCOMPARE(selected->text(), QStringLiteral("Prestashop (1.6.1.24)"));
    merchantClick(wizard.buttonNext());
    QCOMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_IMPORT));
    std::shared_ptr<ImportGate> gate = ImportGate::on(wizard.thread());
    // Read once the import is over: the spy fills in the import's thread.
    QSignalSpy overall(wizard.thread(), qOverload<qreal>(&ThreadImportPresta::progress));

    // The progress slide follows the rows.
    TM_TRY_VERIFY(gate->held.loadAcquire());
    auto* progress = qobject_cast<WizardSlideProgress*>(wizard.currentSlide());
    QVERIFY(progress && progress->isVisible());
    TM_TRY_VERIFY2(progress->subProgressText().contains(QLatin1Char('/')), qPrintable(progress->subProgressText()));
    // Both bars move: past the first steps overall, into the table's rows below.
    TM_TRY_VERIFY2(progress->progress() > 0 && progress->progress() < 1, qPrintable(QString::number(progress->progress())));
    TM_TRY_VERIFY2(progress->subProgress() > 0, qPrintable(QString::number(progress->subProgress())));

    // Cancel, then No: the import goes on to its end.
    QString asked;
    answerNextQuestion(QMessageBox::No, &asked);
    merchantClick(wizard.buttonCancel());
    QCOMPARE(asked, WizardImportPrestashopDialog::tr("Import in progress !,Are you sure you want to quit ?"));
    QVERIFY(wizard.isVisible());
    QVERIFY(wizard.isWorking());
    QCOMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_IMPORT));
    gate->release.release();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.currentIndex() != WizardImportPrestashopDialog::SLIDE_IMPORT, 120000);
    QCOMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_FINISH));
    QCOMPARE(succeeded.count(), 1);
    // The overall bar never went back, ended full, and moved within the steps, not only
    // between them.
    QVERIFY2(overall.count() > 20, qPrintable(QString::number(overall.count())));
    for (int i = 1; i < overall.count(); ++i)
        QVERIFY(overall.at(i).first().toReal() >= overall.at(i - 1).first().toReal());
    QCOMPARE(overall.last().first().toReal(), qreal(1));

    // The finish slide: what landed in the project, and what the import reported.
    auto* finish = qobject_cast<Slide05ShopImportFinish*>(wizard.currentSlide());
    QVERIFY(finish && finish->isVisible());
    const QString report = finish->reportText();
    QCOMPARE(importedCount(TableProduct::TABLE_NAME), PRODUCTS);
    // The counts are the project's rows; the shop's top and home categories are not kept.
    QCOMPARE(importedCount(TableCategory::TABLE_NAME), 2);
    const QString imagesTable = TableResourceFile::tableAttachFile(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME))->name();
    QCOMPARE(importedCount(imagesTable), 1);
    for (const QString& line : {Slide05ShopImportFinish::tr("Products: %1").arg(PRODUCTS),
                                Slide05ShopImportFinish::tr("Combinations: %1").arg(importedCount(TableDeclinaison::TABLE_NAME)),
                                Slide05ShopImportFinish::tr("Categories: %1").arg(importedCount(TableCategory::TABLE_NAME)),
                                Slide05ShopImportFinish::tr("Images: %1").arg(importedCount(imagesTable))})
        QVERIFY2(report.contains(line + QLatin1Char('\n')), qPrintable(report));
    const PrestaImportReport& facts = wizard.importReport();
    for (const auto& language : facts.languages)
        QVERIFY2(report.contains(Slide05ShopImportFinish::tr("%1 went to %2").arg(language.first, language.second)), qPrintable(report));
    QCOMPARE(facts.missingImages, QStringList{QStringLiteral("img/p/1/1/11.jpg")});
    QCOMPARE(facts.unreadableImages, QStringList{QStringLiteral("img/p/1/2/12.jpg: ") + PrestaImporter::tr("not an image")});
    QVERIFY2(report.contains(Slide05ShopImportFinish::tr("%n images of the shop could not be read and were not imported:", nullptr, 1)),
             qPrintable(report));
    for (const QString& line : facts.missingImages + facts.unreadableImages + facts.inactiveCategories)
        QVERIFY2(report.contains(QStringLiteral("\n    ") + line), qPrintable(report));
    // What was left out is said in the merchant's words, never by the shop's table names; the
    // images named above are not counted again.
    QVERIFY2(report.endsWith(Slide05ShopImportFinish::tr("Left out, as they name something the shop does not have:")
                             + QStringLiteral("\n    ")
                             + Slide05ShopImportFinish::tr("%n link(s) between a product and a category", nullptr, 1)),
             qPrintable(report));
    for (const QString& table : PrestaServerScripts::importedTables()) {
        const QString named = table.contains(QLatin1Char('_')) ? table : QLatin1Char('"') + table + QLatin1Char('"');
        QVERIFY2(!report.contains(named), qPrintable(table + ": " + report));
    }
    // The whole report shows in the wizard at its size: no scroll bar.
    auto* shown = finish->findChild<QPlainTextEdit*>(QStringLiteral("report"));
    QVERIFY(shown && shown->isVisible());
    QVERIFY2(!shown->verticalScrollBar()->isVisible() && !shown->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("%1x%2").arg(wizard.width()).arg(wizard.height())));
    QVERIFY(scriptsOnHost().isEmpty());

    // Closing after the finish asks nothing and accepts.
    QVERIFY(!clickAsksAQuestion(wizard.buttonCancel()));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
}

// Escape during the import, then Yes: the thread stops, the project is as it was.
void TestPrestaWizard::cancelAnsweredYesLeavesTheProjectAsBefore()
{
    const QStringList before = allDatabaseRows(db());
    WizardImportPrestashopDialog wizard;
    std::shared_ptr<ImportGate> gate = startImport(wizard);
    QVERIFY(gate);
    TM_TRY_VERIFY(gate->held.loadAcquire());
    QString asked;
    answerNextQuestion(QMessageBox::Yes, &asked);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &wizard, Qt::Key_Escape);
    QVERIFY(!asked.isEmpty());
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QVERIFY(!wizard.isWorking());
    QCOMPARE(allDatabaseRows(db()), before);
    QCOMPARE(scriptsOnHost(), QStringList());
}

// The import ends while the merchant is asked whether to stop it: the question, which no
// longer holds, closes by itself, and the wizard shows the finish.
void TestPrestaWizard::importEndingWhileCancelIsAskedShowsTheFinish()
{
    WizardImportPrestashopDialog wizard;
    QSignalSpy succeeded(&wizard, &WizardImportPrestashopDialog::finishedSuccessfully);
    std::shared_ptr<ImportGate> gate = startImport(wizard);
    QVERIFY(gate);
    TM_TRY_VERIFY(gate->held.loadAcquire());
    bool missed = false;
    bool closedByItself = false;
    onNextModal<QMessageBox>(
        [&](QMessageBox* box) {
            const ModalInHand hand(box);
            gate->release.release();
            QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, 120000);
            closedByItself = QTest::qWaitFor([box] { return !box->isVisible(); }, CONDITION_WAIT_MS);
        },
        &missed);
    merchantClick(wizard.buttonCancel());
    QVERIFY(!missed);
    QVERIFY(closedByItself);
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_FINISH));
    QCOMPARE(importedCount(TableProduct::TABLE_NAME), PRODUCTS);
    QVERIFY(!clickAsksAQuestion(wizard.buttonCancel()));
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
}

// A table that can't be read: the error slide names it, the project is as it was.
void TestPrestaWizard::failureShowsWhatFailed()
{
    QString why;
    QVERIFY2(mHost.sql({"RENAME TABLE tsh_product_lang TO tsh_hidden"}, &why), qPrintable(why));
    const QStringList before = allDatabaseRows(db());
    WizardImportPrestashopDialog wizard;
    std::shared_ptr<ImportGate> gate = startImport(wizard);
    QVERIFY(gate);
    gate->release.release();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.currentIndex() != WizardImportPrestashopDialog::SLIDE_IMPORT, 120000);
    QVERIFY2(mHost.sql({"RENAME TABLE tsh_hidden TO tsh_product_lang"}, &why), qPrintable(why));
    QCOMPARE(wizard.currentIndex(), int(WizardImportPrestashopDialog::SLIDE_ERROR));
    auto* error = qobject_cast<WizardSlideError*>(wizard.currentSlide());
    QVERIFY(error && error->isVisible());
    QVERIFY2(error->errorString().contains(QStringLiteral("\"product_lang\"")), qPrintable(error->errorString()));
    QCOMPARE(allDatabaseRows(db()), before);
    merchantClick(wizard.buttonCancel());
    QVERIFY(!wizard.isVisible());
}

bool TestPrestaWizard::discover(WizardImportPrestashopDialog& wizard)
{
    // The connection the whole course adds, for a test run on its own.
    ConnexionWalletManager wallet;
    bool saved = false;
    for (const QString& id : wallet.connexionIds()) {
        ServerSettings settings;
        saved = saved || (wallet.loadWithoutPasswords(id, settings) && settings.name() == mConnexionName);
    }
    if (!saved) {
        ServerSettings settings = mHost.settings();
        settings.setName(mConnexionName);
        if (!wallet.save(settings))
            return false;
    }
    if (!showOnScreen(&wizard))
        return false;
    chooseConnection(wizard);
    merchantClick(wizard.buttonNext());
    return QTest::qWaitFor([&wizard] { return wizard.currentIndex() == WizardImportPrestashopDialog::SLIDE_INSTALLS; }, CONDITION_WAIT_MS);
}

void TestPrestaWizard::chooseConnection(WizardImportPrestashopDialog& wizard)
{
    chooseWalletConnection(wizard, mConnexionName);
}

std::shared_ptr<ImportGate> TestPrestaWizard::startImport(WizardImportPrestashopDialog& wizard)
{
    if (!discover(wizard))
        return nullptr;
    clickRow(wizard.findChild<QListWidget*>(QStringLiteral("listWidget")), 0);
    merchantClick(wizard.buttonNext());
    return wizard.thread() ? ImportGate::on(wizard.thread()) : nullptr;
}

// A server without PrestaShop: the choice says so and offers nothing; closing asks nothing and
// stops the waiting thread.
void TestPrestaWizard::noInstallationFoundClosesWithoutAQuestion()
{
    const QString config = mHost.root() + QStringLiteral("/config/settings.inc.php");
    const QByteArray kept = readFile(config);
    QVERIFY(QFile::remove(config));
    WizardImportPrestashopDialog wizard;
    const bool found = discover(wizard);
    mHost.put(QStringLiteral("config/settings.inc.php"), kept);
    QVERIFY(found);
    QCOMPARE(wizard.findChild<QLabel*>(QStringLiteral("label_install_detected"))->text(),
             Slide03PrestaInstallsInfos::tr("%1 prestashop install detected on server !").arg(0));
    QCOMPARE(wizard.findChild<QListWidget*>(QStringLiteral("listWidget"))->count(), 0);
    QVERIFY(!wizard.buttonNext()->isEnabled());
    QPointer<ThreadImportPresta> waiting = wizard.thread();
    QVERIFY(waiting && waiting->isRunning());
    QVERIFY(!clickAsksAQuestion(wizard.buttonCancel()));
    QVERIFY(!wizard.isVisible());
    QVERIFY(!waiting || waiting->isFinished());
}

void TestPrestaWizard::cancelWhileNothingRunsAsksNothing_data()
{
    QTest::addColumn<int>("slide");
    QTest::newRow("connection chosen") << int(WizardImportPrestashopDialog::SLIDE_SERVER);
    QTest::newRow("shop choice") << int(WizardImportPrestashopDialog::SLIDE_INSTALLS);
}

// Cancel where nothing is discovered or imported (the connection chosen, the shops found and
// none chosen yet): the wizard closes without a question, the waiting thread stops, the project
// and the host are as before.
void TestPrestaWizard::cancelWhileNothingRunsAsksNothing()
{
    QFETCH(int, slide);
    const QStringList before = allDatabaseRows(db());
    WizardImportPrestashopDialog wizard;
    if (slide == WizardImportPrestashopDialog::SLIDE_SERVER) {
        QVERIFY(showOnScreen(&wizard));
        chooseConnection(wizard);
        QVERIFY(wizard.buttonNext()->isEnabled());
    } else {
        QVERIFY(discover(wizard));
        QCOMPARE(wizard.findChild<QListWidget*>(QStringLiteral("listWidget"))->count(), 1);
    }
    QCOMPARE(wizard.currentIndex(), slide);
    QPointer<ThreadImportPresta> waiting = wizard.thread();
    QVERIFY(!clickAsksAQuestion(wizard.buttonCancel()));
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QVERIFY(!waiting || waiting->isFinished());
    QCOMPARE(allDatabaseRows(db()), before);
    QCOMPARE(scriptsOnHost(), QStringList());
}

TM_REGISTER_TEST(TestPrestaWizard);

#include "tst_presta_wizard.moc"
