// The storefront design and the reworded messages of the demo fashion shop on its host (FTP,
// Apache with mod_php, MariaDB on 127.0.0.1): changed through the design page and the messages
// frame, synchronised, the shop's global settings file (SHOP_DESIGN) and custom-language file on
// the host are the ones the program generates, and PHP served by the host reads them. The test
// e-mail, sent by the host with the settings typed in the general page's e-mail dialog, reaches
// an SMTP sink.
#include "ConditionWait.h"
#include "DemoShopOnHost.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"
#include "MissingPart.h"
#include "ModalWidgets.h"
#include "PhpShopHost.h"
#include "ShopServerFixture.h"
#include "SmtpSink.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "BaseThreadSynchroGlobal.h"
#include "ColorPickerButton.h"
#include "ConnexionWalletManager.h"
#include "CustomColorWidget.h"
#include "DocumentModuleCustomLangSerializableWrapper.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentModuleProcessor.h"
#include "EditPresetDialog.h"
#include "EmailTesterDialog.h"
#include "Errorable.h"
#include "FrameEditionPersonalisation.h"
#include "FrameGeneral.h"
#include "FrameTraductionMessages.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "LocalSqlDatabase.h"
#include "LocalizedMessage.h"
#include "MarketLocalizerToolWidget.h"
#include "ModuleCustomLangSerializable.h"
#include "ModuleGlobalSerializable.h"
#include "ModuleShopManager.h"
#include "ProjectShop.h"
#include "SendEmailSettingsDialog.h"
#include "SystemTables.h"
#include "WidgetCustomLevel1.h"
#include "WidgetEditionPersonalisation.h"
#include "WidgetGeneral.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The same password installs the shop and answers the sign-ins that follow, so changing it in one
// place would break the synchronisation.
const QString DESIGN_HOST_PASSWORD = QStringLiteral("Design-adm1n-of-the-shop");
const QString DESIGN_HOST_FOLDER = QStringLiteral("designshop");

// Clicks the row of the key and enters the text in its cell of the message tool (F2, Return).
void rewordOnHost(LocalizerToolWidget* tool, const QString& key, const QString& text)
{
    QTableWidget* table = tool->table();
    const int row = tool->rowOfKey(key);
    // A failed check leaves this helper alone: the calling test goes on to its next step, though
    // the failure stays recorded.
    QVERIFY(row >= 0);
    QTableWidgetItem* keyCell = table->item(row, LocalizerToolWidget::COLUMN_KEY);
    table->scrollToItem(keyCell);
    merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(keyCell).center());
    // The click made the key's cell the current one. Two steps right lead to the cell to edit, so
    // this relies on the order of the tool's columns.
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // Item views create their editors as children of the viewport, and one closed earlier may not
    // be deleted yet. Hidden editors are therefore passed over, and the last visible one is kept.
    for (QLineEdit* candidate : table->viewport()->findChildren<QLineEdit*>())
        editor = candidate->isVisible() ? candidate : editor;
    QVERIFY(editor);
    // Accented letters have no key of QTest's keyboard: they come as an input method gives them.
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Waiting for the editor to close keeps the next call from taking it for its own.
    TM_TRY_VERIFY(!editor->isVisible());
}

} // namespace

// Both tests share one installed shop, one project and one SMTP sink, all prepared in
// initTestCase. The first test edits through the frames, synchronises once, then compares three
// views of the same data: the files generated locally, the bytes on the host and the constants PHP
// reads there. The second drives the e-mail dialogs and looks at what the sink received.
class TestDesignOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function, so rows left dangling are reported against the
    // test that made them.
    void cleanup() { verifyNoDanglingRows(); }
    void designAndMessagesReachTheHost();
    void testEmailReachesTheSink();

private:
    // Asked of the project at each call instead of being kept, since closing the project ends the
    // database's use. It may be null, which cleanupTestCase checks.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The files the program generates now, below a temporary folder; false when it can't.
    bool generate(QTemporaryDir& www) const;
    QByteArray hostFile(const QString& path) const;
    // What PHP served by the host reads of a class's constants, as JSON.
    QJsonObject readByHostPhp(const QString& path, const QString& className) const;
    bool synchronise();

    // Declared first and so destroyed last: the servers and the sink are given this folder and
    // must be gone before it is removed.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mSettings;
    SmtpSink mSink;
};

void TestDesignOnHost::initTestCase()
{
    // The install fills mSettings, whose public address and connection id the other methods use.
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, DESIGN_HOST_FOLDER, DESIGN_HOST_PASSWORD, &mSettings));
    QString why;
    if (!mSink.start(mDir.path(), &why))
        TM_MISSING(qPrintable(why));
    // The wallet holds the connection, as on the merchant's computer after the installation.
    ServerSettings connexion = mSettings;
    // A copy is saved, which leaves mSettings as the install filled it.
    QVERIFY(ConnexionWalletManager().save(connexion));
    answerSignInsWith(DESIGN_HOST_PASSWORD);
}

void TestDesignOnHost::cleanupTestCase()
{
    // The provider is set on the class and not on this object, so it would outlive the test if it
    // weren't cleared.
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    ConnexionWalletManager().remove(mSettings.connexionId());
    // The setup may have stopped before a project was open, hence the check. The project is closed
    // while its servers still run.
    if (db())
        ProjectShop::instance()->closeProject();
    mSink.stop();
    mServers.stop();
}

bool TestDesignOnHost::generate(QTemporaryDir& www) const
{
    Errorable error;
    // The address is the installed shop's, because the files generated with this context are
    // compared byte for byte with those on the host.
    const InstallContextForGeneratedFile context(db(), mSettings.publicFullAdress(), false);
    if (!GeneratedResourceFileManager::instance()->generate(*db()->base_modele(), context, www.path(), &error)) {
        qWarning() << error.errorMessage();
        return false;
    }
    return true;
}

QByteArray TestDesignOnHost::hostFile(const QString& path) const
{
    return shopHostFile(mServers, DESIGN_HOST_FOLDER, path);
}

QJsonObject TestDesignOnHost::readByHostPhp(const QString& path, const QString& className) const
{
    return classConstantsReadByHost(mServers, DESIGN_HOST_FOLDER, path, className);
}

bool TestDesignOnHost::synchronise()
{
    QString why;
    if (synchroniseAsDashboard(mServers, &why))
        return true;
    qWarning().noquote() << why;
    return false;
}

void TestDesignOnHost::designAndMessagesReachTheHost()
{
    // The merchant's design: preset 2, the dark text colour.
    {
        FrameEditionPersonalisation frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        WidgetCustomLevel1* controls = frame.page()->controls();
        // The handler is set before the click that opens the dialog, as a modal dialog holds that
        // click until it is closed. Items count from 0, so item 2 is the third of the list.
        onNextModal<EditPresetDialog>([](EditPresetDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
            merchantClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
        });
        merchantClick(controls->presetButton(), Qt::LeftButton);
        // The colour is changed after the preset, so that choosing the preset can't replace it.
        // The other colours keep the preset's values.
        for (CustomColorWidget* color : controls->colorWidgets()) {
            if (color->keyColor() != QLatin1String("CC_COLOR_TEXT_FONCEE"))
                continue;
            onNextModal<QColorDialog>([](QColorDialog* dialog) {
                dialog->setCurrentColor(QColor(QStringLiteral("#112233")));
                dialog->accept();
            });
            merchantClick(color->picker(), Qt::LeftButton);
        }
        // No save button is clicked for the design: the rest of the test relies on leaving the
        // page to store it.
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    }
    // French messages reworded.
    {
        FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The messages must be edited in the language whose file is read below,
        // CustomLang_fr-fr.php.
        QCOMPARE(frame.tool()->currentLang(), QStringLiteral("fr-fr"));
        // The two texts carry an apostrophe, accents, a backslash and double quotes, the
        // characters most likely to be damaged on their way through a PHP string.
        rewordOnHost(frame.tool(), QStringLiteral("cart:title"), QStringLiteral("Mon panier l'été"));
        rewordOnHost(frame.tool(), QStringLiteral("product:add to cart"), QStringLiteral("Je prends \\ \"ça\""));
        merchantClick(frame.saveButton(), Qt::LeftButton);
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    }
    QVERIFY(synchronise());

    // The generated files of both modules.
    QList<Document> rows;
    QVERIFY(ModuleShopManager().getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                         ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE, rows));
    // Exactly one row is required before first() is called on the list, and both the path and the
    // class name come from that row.
    QCOMPARE(rows.size(), 1);
    DocumentModuleProcessor global;
    QVERIFY(global.initializeModule(ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE));
    const QString settingsPath = global.targetFilepath(&rows.first());
    const QString settingsClass = QStringLiteral("Class_") + ModuleGlobalSerializable().unid(&rows.first());
    const QString messagesPath = QStringLiteral("Modules/6/CustomLang_fr-fr.php");
    QTemporaryDir www;
    // Generated after the synchronisation from the same project, these files are what the host
    // should now hold.
    QVERIFY(generate(www));
    const QByteArray settingsFile = readFile(www.filePath(settingsPath));
    const QByteArray messagesFile = readFile(www.filePath(messagesPath));
    // The colour may be written in either notation: hexadecimal 11, 22, 33 is 17, 34, 51 in
    // decimal.
    QVERIFY(settingsFile.contains("#112233") || settingsFile.contains("17, 34, 51"));
    // Two empty results would compare as equal below, so an unreadable messages file has to fail
    // here.
    QVERIFY(!messagesFile.isEmpty());
    QCOMPARE(hostFile(settingsPath), settingsFile);
    QCOMPARE(hostFile(messagesPath), messagesFile);

    // A missing class or constant gives an empty object here, and the comparisons that follow then
    // fail on their values.
    const QJsonObject design = readByHostPhp(settingsPath, settingsClass).value(QStringLiteral("SHOP_DESIGN")).toObject();
    // This colour comes from the preset, the next one from the colour dialog, where #112233
    // becomes rgba(17, 34, 51, 1).
    QCOMPARE(design.value(QStringLiteral("CC_DOMINANT_COLOR")).toString(), QStringLiteral("rgba(41, 128, 185, 1)"));
    QCOMPARE(design.value(QStringLiteral("CC_COLOR_TEXT_FONCEE")).toString(), QStringLiteral("rgba(17, 34, 51, 1)"));
    // The test doesn't set the placeholder's colour: it is expected to follow the dark text
    // colour, at half its opacity.
    QCOMPARE(design.value(QStringLiteral("CC_INPUT_TEXT_PLACEHOLDER")).toString(), QStringLiteral("rgba(17, 34, 51, 0.5)"));
    QCOMPARE(design.value(QStringLiteral("IMAGES_PER_PAGE")).toInt(), 24);
    QCOMPARE(design.value(QStringLiteral("CROP_IMAGES")).toBool(), true);
    const QJsonObject keys = readByHostPhp(messagesPath, QStringLiteral("Class_CustomLang_fr_fr")).value(QStringLiteral("TR_KEYS")).toObject();
    QCOMPARE(keys.value(QStringLiteral("cart:title")).toString(), QStringLiteral("Mon panier l'été"));
    QCOMPARE(keys.value(QStringLiteral("product:add to cart")).toString(), QStringLiteral("Je prends \\ \"ça\""));
    // Just the two reworded messages are in the file; those left as they were are not written to
    // it.
    QCOMPARE(keys.size(), 2);
}

void TestDesignOnHost::testEmailReachesTheSink()
{
    FrameGeneral frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    WidgetGeneral* page = frame.page();
    auto* contact = page->findChild<QLineEdit*>(QStringLiteral("edit_contact_email"));
    merchantClick(contact, Qt::LeftButton);
    // Selecting the whole text first makes the typed address replace the one already there.
    QTest::keyClick(contact, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(contact, QStringLiteral("shop@atelier.test"));
    const quint16 port = mSink.port();
    onNextModal<SendEmailSettingsDialog>([port](SendEmailSettingsDialog* dialog) {
        // The click aims near the left edge, at the box itself: a check box doesn't react on the
        // empty space beyond its label, where the centre of a wide one may lie.
        merchantClick(dialog->findChild<QCheckBox*>(QStringLiteral("check_smtp")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_smtp_host")), QStringLiteral("127.0.0.1"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_smtp_port")), QString::number(port));
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    merchantClick(page->findChild<QToolButton*>(QStringLiteral("bt_email_settings")), Qt::LeftButton);

    QStringList said;
    onNextModal<EmailTesterDialog>([&said](EmailTesterDialog* dialog) {
        // The message box opens from within the tester dialog, during the click on OK, so its
        // handler is set inside the other one and before that click.
        onNextModal<QMessageBox>([&said](QMessageBox* box) {
            said << box->windowTitle();
            merchantClick(box->button(QMessageBox::Ok));
        });
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_email")), QStringLiteral("merchant@example.test"));
        merchantClick(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    merchantClick(page->findChild<QToolButton*>(QStringLiteral("bt_test_email")), Qt::LeftButton);
    // The title is compared with its translation, so the check holds in whichever language the
    // program runs.
    QCOMPARE(said, QStringList{QCoreApplication::translate("EmailTesterDialog", "titre envoi OK")});
    // Delivery may lag behind the click, hence the waiting comparison. The sender is the address
    // just typed, though the page hasn't been closed yet. Exactly one message is expected, its
    // From and To joined by "|".
    TM_TRY_COMPARE(mSink.messages({"From", "To"}), QStringList{QStringLiteral("shop@atelier.test|merchant@example.test")});

    // Closing the page gives the server its new e-mail settings, without a word to the merchant:
    // a warning would open within the click (the page saves as it closes).
    QStringList warned;
    // An unexpected box is rejected so that the click can return, and its text is kept to explain
    // the failure.
    onNextModal<QMessageBox>([&warned](QMessageBox* box) {
        warned << box->text();
        box->reject();
    });
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY2(warned.isEmpty(), qPrintable(warned.join('\n')));
    QVERIFY(!frame.isVisible());
}

// The class uses Q_OBJECT inside a .cpp file, so the .moc include that follows is needed for its
// meta-object.
TM_REGISTER_TEST(TestDesignOnHost);
#include "tst_design_on_host.moc"
