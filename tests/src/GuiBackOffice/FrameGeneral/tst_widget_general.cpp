// The general settings page on a new shop project: the shop address and the test e-mail, the
// whole page typed, closed and read back (the SMTP password sealed everywhere in the project),
// its limits, and a store the database refuses.
#include "ShopDb.h"
#include "TestRegistry.h"
#include "TestShop.h"

#include "CountryChooserDialog.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "EditionShopBaseUrlDialog.h"
#include "EmailTesterDialog.h"
#include "FrameGeneral.h"
#include "ImageResourceButton.h"
#include "InputValidatorUtils.h"
#include "LineEdit.h"
#include "LogUtils.h"
#include "ModalWidgets.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetSqlTable.h"
#include "NexaDBInformation.h"
#include "PlainTextEdit.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "SendEmailSettingsDialog.h"
#include "TableGlobalShopParameters.h"
#include "TableResourceFile.h"
#include "WidgetGeneral.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "DanglingRows.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Long and unusual, so that a hit in the later byte search of the project folder or the log can be
// nothing but this password.
const QString GENERAL_SMTP_PASSWORD = QStringLiteral("Smtp-Pw-3c91-never-clear");

// Looks through the page's children at any depth and returns null when no child of that name has
// the type T. The callers below mostly use the result without a check, so an object renamed in the
// page or a dialog has to be renamed in these tests too.
template <typename T>
T* generalField(QWidget* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

// Types `text` at the end of an edit as the merchant does: a click, then the keys (Return for
// each line break).
void typeInto(QWidget* edit, const QString& text)
{
    // A scroll area receives its mouse events on its viewport, so the click that gives the focus
    // goes there; the keys go to the edit itself. A line edit is no scroll area and takes both.
    QWidget* target = edit->inherits("QAbstractScrollArea") ? static_cast<QAbstractScrollArea*>(edit)->viewport() : edit;
    merchantClick(target, Qt::LeftButton);
    // In a plain text edit End alone stops at the end of the clicked line; with Control it goes to
    // the end of the whole text, where the new text has to go.
    QTest::keyClick(edit, Qt::Key_End, edit->inherits("QPlainTextEdit") ? Qt::ControlModifier : Qt::NoModifier);
    // "12 rue du Port\n7000 Mons" becomes the first line, Return, then the second line. A text
    // that starts with a line break, such as "\nKept line", splits into an empty part and "Kept
    // line", so it starts with Return and opens a new line below what the edit holds.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        if (index > 0)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines.at(index));
    }
}

// Replaces the text of an edit as the merchant does: select all, then type.
void retype(QWidget* edit, const QString& text)
{
    QWidget* target = edit->inherits("QAbstractScrollArea") ? static_cast<QAbstractScrollArea*>(edit)->viewport() : edit;
    merchantClick(target, Qt::LeftButton);
    // The old text is emptied first because typeInto() adds at the end; without these two keys the
    // new text would follow the old one.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeInto(edit, text);
}

// Answers the next message box with `button` and keeps its text.
void generalAnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // To be called before the click that opens the box, since that click doesn't return until the
    // box is answered. The handler keeps the `text` pointer, so the string it points to must live
    // until then.
    onNextModal<QMessageBox>([button, text](QMessageBox* box) {
        if (text)
            *text = box->text();
        merchantClick(box->button(button));
    });
}

// The files below `dir` holding `needle`.
QStringList generalFilesContaining(const QString& dir, const QByteArray& needle)
{
    // Each file is read whole and searched as raw bytes, hidden files included, so a database or a
    // log is searched like a text file. A file that can't be opened is left out, and an empty list
    // means that no file read held the needle.
    QStringList found;
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found << file.fileName();
    }
    return found;
}

// Fills the e-mail sending dialog when it opens: SMTP on `host`:`port`, a login.
void fillSmtpDialog(const QString& host, int port, const QString& password)
{
    // The values are captured by copy: the handler runs when the dialog opens, after this function
    // has returned and its arguments are gone.
    onNextModal<SendEmailSettingsDialog>([host, port, password](SendEmailSettingsDialog* dialog) {
        // A check box reacts on its indicator and its label only, and the middle of one stretched
        // by its layout can be neither. A point near the corner lands on the box itself.
        merchantClick(generalField<QCheckBox>(dialog, "check_smtp"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        typeInto(generalField<QLineEdit>(dialog, "edit_smtp_host"), host);
        // typeInto() adds to what the field holds, so the port comes out as 2525 only if the
        // dialog opens with this field empty. The same goes for the other fields typed here.
        typeInto(generalField<QLineEdit>(dialog, "edit_smtp_port"), QString::number(port));
        merchantClick(generalField<QCheckBox>(dialog, "check_smtp_auth"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        typeInto(generalField<QLineEdit>(dialog, "edit_smtp_user"), QStringLiteral("shop@example.test"));
        typeInto(generalField<QLineEdit>(dialog, "edit_smtp_password"), password);
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// Chooses `path` in the next file dialog, once the dialog runs its own loop.
void chooseFileWhenAsked(const QString& path)
{
    // The timer has no parent and deletes itself once the dialog is answered or the wait is over.
    // It polls every 20 ms and is started before the click that opens the dialog, as that click
    // blocks in the dialog's own loop.
    auto* timer = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    timer->setInterval(20);
    // The loop level at the time of the call. A higher level later means that a nested loop is
    // running; accepting a dialog that is shown but whose loop has not started would not end that
    // loop.
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, path, level] {
        QFileDialog* files = QThread::currentThread()->loopLevel() > level ? shownModal<QFileDialog>() : nullptr;
        // Polling goes on until a file dialog is there or 60 seconds have passed; after that the
        // timer is dropped without choosing anything and the checks of the test itself fail.
        if (!files && waited->elapsed() < 60000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!files)
            return;
        // The path typed in its file name field; then as its Open button, without waiting for the
        // dialog's file list to be read.
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // The qualified call goes straight to the base class and passes by QFileDialog's own
        // override, which is the one that examines the chosen names first.
        files->QDialog::accept();
    });
    timer->start();
}

// Chooses the country of that code in the next country chooser.
void chooseCountry(const QString& code)
{
    onNextModal<CountryChooserDialog>([code](CountryChooserDialog* chooser) {
        QListWidget* list = chooser->countryList();
        // The codes are compared exactly, in the lower case the list holds ("be", "ch"). If no row
        // has the code, the row the chooser opened on stays current and Ok takes that one.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toString() == code)
                list->setCurrentRow(row);
        }
        merchantClick(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs the slots in the order declared here, and they share one project: what a test
// stores is still there for the next. cleanup() takes back only the shop's installation, so a test
// that depends on a stored value has to set it itself.
class TstWidgetGeneral : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void notInstalledShopRefusesTheTest();
    void installedShopOpensTheTest();
    void changedAddressIsStored();
    void wholePageStoredAndReadBack();
    void tabLeavesTheSignatureAndTheAddress_data();
    void tabLeavesTheSignatureAndTheAddress();
    void lengthsAreLimited_data();
    void lengthsAreLimited();
    void storedTextCutIsSaid_data();
    void storedTextCutIsSaid();
    void fiscalCountryChooserOpensOnTheStoredOne();
    void refusedStoreIsShownAndLosesNothing();
    void contactAddressMustBeAnEmail();

private:
    // Not a slot, so Qt Test doesn't take it for a test; the tests that need an installed shop
    // call it first.
    void install();

    // Holds the project. The folder is deleted with the test object, after cleanupTestCase() has
    // closed the project in it.
    std::unique_ptr<QTemporaryDir> mDir;
};

void TstWidgetGeneral::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    // Set before the shop is opened, so that the choice of secret store is in place before a test
    // stores the SMTP password.
    qputenv(SecretStore::ENV_STORE, "file");
    QVERIFY(openTestShop(mDir->path()));
}

void TstWidgetGeneral::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Runs after each test, and two tests call it themselves in the middle to detach the shop from its
// server.
void TstWidgetGeneral::cleanup()
{
    verifyNoDanglingRows();
    Errorable error;
    // Removed first and then loaded again, as ProjectShop would otherwise go on with the
    // installation it has in memory. The result isn't checked: a test that never called install()
    // has nothing to remove.
    NexaDBInformation::remove(ProjectShop::instance()->currentProjectDir(), &error);
    ProjectShop::instance()->loadNexaDBInformation();
}

// Makes the shop count as installed at an example address without a server. If the check fails it
// returns from this helper only: the calling test is marked as failed but goes on.
void TstWidgetGeneral::install()
{
    NexaDBInformation information;
    information.setConnexionId(QStringLiteral("w1"));
    information.setShopUrl(QStringLiteral("https://shop.example.com/"));
    information.setInstalled(true);
    Errorable error;
    QVERIFY2(ProjectShop::instance()->setNexaDBInformation(information, &error), qPrintable(error.errorMessages()));
}

void TstWidgetGeneral::notInstalledShopRefusesTheTest()
{
    WidgetGeneral page;
    QVERIFY(showOnScreen(&page));
    QVERIFY(page.findChild<QPushButton*>(QStringLiteral("bt_modify_shop_internet_address"))->isHidden());
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_shop_internet_address"))->text(),
             QCoreApplication::translate("WidgetGeneral", "Your shop is not installed"));

    QString title;
    bool dialogOpened = false;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        // Looked up while the message box is still open. Once the click on the test button
        // returns, the dialogs are closed and a tester opened behind the box would go unseen.
        dialogOpened = shownModal<EmailTesterDialog>() != nullptr;
        merchantClick(box->button(QMessageBox::Ok));
    });
    merchantClick(page.findChild<QToolButton*>(QStringLiteral("bt_test_email")));
    // The text is a translation key and has to match the page's own letter for letter, spelling
    // included, to give the same title.
    QCOMPARE(title, QCoreApplication::translate("WidgetGeneral", "title EmailTesterDialog shop not connnected"));
    QVERIFY(!dialogOpened);
}

void TstWidgetGeneral::installedShopOpensTheTest()
{
    install();
    WidgetGeneral page;
    QVERIFY(showOnScreen(&page));
    QVERIFY(!page.findChild<QPushButton*>(QStringLiteral("bt_modify_shop_internet_address"))->isHidden());
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_shop_internet_address"))->text(),
             QStringLiteral("https://shop.example.com/"));

    bool opened = false;
    onNextModal<EmailTesterDialog>([&](EmailTesterDialog* dialog) {
        opened = true;
        // Cancelled from the handler because the click on the test button waits for the dialog to
        // close.
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    });
    merchantClick(page.findChild<QToolButton*>(QStringLiteral("bt_test_email")));
    QVERIFY(opened);
    QVERIFY(!shownModal<EmailTesterDialog>());
}

void TstWidgetGeneral::changedAddressIsStored()
{
    install();
    {
        WidgetGeneral page;
        QVERIFY(showOnScreen(&page));
        page.findChild<QLineEdit*>(QStringLiteral("edit_contact_email"))->setText(QStringLiteral(" boss@example.test "));
        onNextModal<EditionShopBaseUrlDialog>([](EditionShopBaseUrlDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edit_host"))->setText(QStringLiteral("new.example.com/shop"));
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        merchantClick(page.findChild<QPushButton*>(QStringLiteral("bt_modify_shop_internet_address")));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_shop_internet_address"))->text(),
                 QStringLiteral("https://new.example.com/shop/"));
        // Stored when the page is saved, not before.
        QCOMPARE(DocumentGlobalShopParameters(ProjectShop::instance()->activeLocalDB(), -1).shopCustomUrl(), QString());
        // Detached first: no server here to give the new sender of the shop's e-mails.
        cleanup();
        QVERIFY(page.saveProperties());
    }
    // Read from the database by a new document once the page is gone, so nothing the page still
    // held can pass for stored.
    const DocumentGlobalShopParameters stored(ProjectShop::instance()->activeLocalDB(), -1);
    QCOMPARE(stored.shopCustomUrl(), QStringLiteral("https://new.example.com/shop/"));
    QCOMPARE(stored.contactEmail(), QStringLiteral("boss@example.test"));
}

void TstWidgetGeneral::tabLeavesTheSignatureAndTheAddress_data()
{
    // The column holds the object name of the edit; the test also uses it to choose the setting to
    // read back.
    QTest::addColumn<QString>("field");
    QTest::newRow("mail signature") << "edit_vendor_signature";
    QTest::newRow("shop postal address") << "edit_shop_address";
}

// Tab in the texts the customers receive moves on to the next field, as in every other field:
// no tab character is typed, and what is stored is what was typed.
void TstWidgetGeneral::tabLeavesTheSignatureAndTheAddress()
{
    QFETCH(QString, field);
    {
        FrameGeneral frame;
        QVERIFY(showOnScreen(&frame));
        auto* edit = frame.page()->findChild<PlainTextEdit*>(field);
        QVERIFY(edit);
        QVERIFY(merchantClick(edit->viewport()));
        // The keyboard helpers below are given no widget, so the focus has to be in this edit
        // before they are used; otherwise the text would be typed elsewhere.
        QVERIFY(edit->hasFocus());
        merchantSelectAll();
        merchantType(QStringLiteral("Jeanne Nord"));
        QVERIFY(merchantKey(Qt::Key_Tab));
        QVERIFY(!edit->hasFocus());
        // Going back into the edit and then comparing its text shows that neither Tab nor
        // Shift+Tab left a character in it.
        QVERIFY(merchantKey(Qt::Key_Backtab, Qt::ShiftModifier));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->toPlainText(), QStringLiteral("Jeanne Nord"));
        // The back button stores the page and then leaves it, so a hidden frame means that the
        // store was accepted.
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }
    DocumentModuleGlobalSerializableWrapper global(db());
    QVERIFY(global.settings());
    QCOMPARE(field == QLatin1String("edit_vendor_signature") ? global.settings()->vendorMailSignature()
                                                              : global.settings()->shopPostalAddress(),
             QStringLiteral("Jeanne Nord"));
}

void TstWidgetGeneral::wholePageStoredAndReadBack()
{
    const QString logo = mDir->filePath(QStringLiteral("logo.png"));
    QImage picture(32, 16, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(logo));
    {
        FrameGeneral frame;
        frame.resize(1366, 698); // the main window's central area on a 1366x768 screen
        QVERIFY(showOnScreen(&frame));
        WidgetGeneral* page = frame.page();
        // Blanks around the name go and those inside shrink to one: "  Atelier   Nord  " has to
        // come back as "Atelier Nord".
        retype(generalField<LineEdit>(page, "edit_shop_name"), QStringLiteral("  Atelier   Nord  "));
        retype(generalField<LineEdit>(page, "edit_contact_email"), QStringLiteral("contact@atelier.test"));
        // The answer to a dialog is prepared before the click that opens it; the logo and the
        // country below follow the same order.
        fillSmtpDialog(QStringLiteral("smtp.atelier.test"), 2525, GENERAL_SMTP_PASSWORD);
        merchantClick(generalField<QToolButton>(page, "bt_email_settings"), Qt::LeftButton);
        chooseFileWhenAsked(logo);
        merchantClick(generalField<ImageResourceButton>(page, "bt_edit_logo"), Qt::LeftButton);
        // Unlike the shop name, the signature keeps its layout: the double blank and the indented
        // second line have to come back unchanged.
        retype(generalField<PlainTextEdit>(page, "edit_vendor_signature"), QStringLiteral("Jeanne  Nord\n  Atelier Nord"));
        chooseCountry(QStringLiteral("be"));
        merchantClick(generalField<QPushButton>(page, "bt_modify_shop_zone"), Qt::LeftButton);
        QCOMPARE(generalField<QLabel>(page, "label_shop_zone")->text(), CountryChooserDialog::countryName(QStringLiteral("be")));
        retype(generalField<PlainTextEdit>(page, "edit_shop_address"), QStringLiteral("12 rue du Port\n7000 Mons"));
        retype(generalField<LineEdit>(page, "edit_legal_page"), QStringLiteral(" https://atelier.test/legal "));
        retype(generalField<LineEdit>(page, "edit_rgpd_page"), QStringLiteral("https://atelier.test/privacy"));
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }

    // What the next page shows is what was stored.
    FrameGeneral again;
    // The frame has to be shown for the visibility check below to tell something, since the
    // children of a hidden window never count as visible.
    again.show();
    WidgetGeneral* page = again.page();
    QCOMPARE(generalField<LineEdit>(page, "edit_shop_name")->text(), QStringLiteral("Atelier Nord"));
    QCOMPARE(generalField<LineEdit>(page, "edit_contact_email")->text(), QStringLiteral("contact@atelier.test"));
    QCOMPARE(generalField<PlainTextEdit>(page, "edit_vendor_signature")->toPlainText(), QStringLiteral("Jeanne  Nord\n  Atelier Nord"));
    QCOMPARE(generalField<PlainTextEdit>(page, "edit_shop_address")->toPlainText(), QStringLiteral("12 rue du Port\n7000 Mons"));
    QCOMPARE(generalField<LineEdit>(page, "edit_legal_page")->text(), QStringLiteral("https://atelier.test/legal"));
    QCOMPARE(generalField<LineEdit>(page, "edit_rgpd_page")->text(), QStringLiteral("https://atelier.test/privacy"));
    QCOMPARE(generalField<QLabel>(page, "label_shop_zone")->text(), CountryChooserDialog::countryName(QStringLiteral("be")));
    QVERIFY(!generalField<QLabel>(page, "label_fiscal_zone_unknown")->isVisible());
    QCOMPARE(generalField<ImageResourceButton>(page, "bt_edit_logo")->fileCount(), 1);
    const DocumentGlobalShopParameters parameters(db(), -1);
    QCOMPARE(parameters.valueString(TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT), QStringLiteral("Atelier Nord"));
    QCOMPARE(parameters.shopFiscalZone().firstZoneCode(), QStringLiteral("be"));
    DocumentModuleGlobalSerializableWrapper global(db());
    QVERIFY(global.settings());
    // A reference into the settings held by `global`, which therefore has to outlive the checks
    // below. The password comes back in clear here, so what is sealed can also be opened again.
    const SmtpSettings& smtp = global.settings()->emailSettings().smtpSettings();
    QVERIFY(smtp.isEnabled() && smtp.hasAuthentication());
    QCOMPARE(smtp.host(), QStringLiteral("smtp.atelier.test"));
    QCOMPARE(smtp.port(), 2525);
    QCOMPARE(smtp.username(), QStringLiteral("shop@example.test"));
    QCOMPARE(smtp.passwordValue(), GENERAL_SMTP_PASSWORD);
    // Left before the files are searched, so that what leaving the page writes is searched as
    // well.
    merchantClick(again.toolbar()->backButton(), Qt::LeftButton);

    // Sealed in the project (its database and change log, synchronised rows included) and the log.
    const QByteArray needle = GENERAL_SMTP_PASSWORD.toUtf8();
    // The host name is stored in clear, and finding it shows that the search reaches the files the
    // settings are in. Without it the two empty results below would prove nothing.
    QVERIFY(!generalFilesContaining(ProjectShop::instance()->currentProjectDir(), "smtp.atelier.test").isEmpty());
    QCOMPARE(generalFilesContaining(ProjectShop::instance()->currentProjectDir(), needle), QStringList());
    // Base64 is an encoding and not a seal, so the password must not be found in that form either.
    QCOMPARE(generalFilesContaining(ProjectShop::instance()->currentProjectDir(), needle.toBase64()), QStringList());
    QVERIFY(!LogUtils::recentLines().join(QLatin1Char('\n')).contains(GENERAL_SMTP_PASSWORD));
    QFile log(LogUtils::logFile());
    // A log that can't be opened, for example because none was written, holds no password and
    // passes.
    QVERIFY(!log.open(QIODevice::ReadOnly) || !log.readAll().contains(needle));
}

void TstWidgetGeneral::lengthsAreLimited_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::newRow("shop name") << "edit_shop_name" << 128;
    QTest::newRow("signature") << "edit_vendor_signature" << 512;
    QTest::newRow("postal address") << "edit_shop_address" << 512;
}

void TstWidgetGeneral::lengthsAreLimited()
{
    QFETCH(QString, field);
    QFETCH(int, limit);
    WidgetGeneral page;
    page.show();
    QWidget* edit = page.findChild<QWidget*>(field);
    QVERIFY(edit);
    // Five characters more than the limit, 133 for the shop name, of which 128 may stay. The size
    // comes out as the limit even if the field already held a shorter text.
    typeInto(edit, QString(limit + 5, QLatin1Char('x')));
    const auto* line = qobject_cast<QLineEdit*>(edit);
    const QString text = line ? line->text() : qobject_cast<QPlainTextEdit*>(edit)->toPlainText();
    QCOMPARE(text.size(), limit);
}

void TstWidgetGeneral::storedTextCutIsSaid_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("notice");
    // 600 stored characters less the 512 kept leave 88 cut; 513 leave one, which has a wording of
    // its own.
    QTest::newRow("many cut") << 600 << "Cut to 512 characters: the last 88 were left out.";
    QTest::newRow("one cut") << 513 << "Cut to 512 characters: the last character was left out.";
}

// A postal address stored longer than the field takes (as a shop may have it) is cut, and the
// page says so beside it.
void TstWidgetGeneral::storedTextCutIsSaid()
{
    QFETCH(int, stored);
    QFETCH(QString, notice);
    // The notice as the merchant reads it, in English.
    struct English : QTranslator
    {
        // Takes the translator out on every way out of the test, a failed check included, so that
        // the next tests get their usual texts. It is declared before the frame and so outlives
        // it.
        ~English() override { QCoreApplication::removeTranslator(this); }
    } english;
    QVERIFY(english.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&english);
    {
        DocumentModuleGlobalSerializableWrapper global(db());
        QVERIFY(global.settings());
        // Written through the settings and not typed, because the field itself would stop at 512
        // characters.
        global.settings()->setShopPostalAddress(QString(stored, QLatin1Char('a')));
        QVERIFY(global.save());
    }
    FrameGeneral frame;
    frame.resize(1366, 698);
    QVERIFY(showOnScreen(&frame));
    WidgetGeneral* page = frame.page();
    QCOMPARE(generalField<PlainTextEdit>(page, "edit_shop_address")->toPlainText().size(), 512);
    QLabel* label = generalField<QLabel>(page, "label_cut_edit_shop_address");
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), notice);
    // The signature has its own notice, which stays hidden: the cut of one field must not be told
    // beside another.
    QVERIFY(!generalField<QLabel>(page, "label_cut_edit_vendor_signature")->isVisible());
    {
        DocumentModuleGlobalSerializableWrapper global(db());
        // Emptied for the tests that follow: refusedStoreIsShownAndLosesNothing() types at the end
        // of this address, and a full field would have no room for it.
        global.settings()->setShopPostalAddress(QString());
        QVERIFY(global.save());
    }
}

void TstWidgetGeneral::fiscalCountryChooserOpensOnTheStoredOne()
{
    {
        DocumentGlobalShopParameters parameters(db(), -1);
        // Stored in upper case and expected below as "jp", so the chooser has to find the country
        // whatever the case of the stored code.
        parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("JP")));
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    WidgetGeneral page;
    page.show();
    QString preselected;
    onNextModal<CountryChooserDialog>([&preselected](CountryChooserDialog* chooser) {
        if (chooser->countryList()->currentItem())
            preselected = chooser->countryList()->currentItem()->data(Qt::UserRole).toString();
        // Closed without choosing: the label checked at the end still has to name the stored
        // country.
        chooser->reject();
    });
    merchantClick(generalField<QPushButton>(&page, "bt_modify_shop_zone"), Qt::LeftButton);
    QCOMPARE(preselected, QStringLiteral("jp"));
    QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_shop_zone"))->text(), CountryChooserDialog::countryName(QStringLiteral("jp")));
}

void TstWidgetGeneral::refusedStoreIsShownAndLosesNothing()
{
    FrameGeneral frame;
    frame.show();
    WidgetGeneral* page = frame.page();
    retype(generalField<LineEdit>(page, "edit_shop_name"), QStringLiteral("Refused Shop"));
    typeInto(generalField<PlainTextEdit>(page, "edit_shop_address"), QStringLiteral("\nKept line"));
    chooseCountry(QStringLiteral("ch"));
    merchantClick(generalField<QPushButton>(page, "bt_modify_shop_zone"), Qt::LeftButton);

    // The database refuses every change of the shop parameters.
    const QString table = db()->base_modele()->getNsTable(TableGlobalShopParameters::TABLE_NAME)->sqlName();
    // The trigger stops updates of the parameters table only, while the postal address is kept in
    // the global settings. That the address isn't stored either shows that both go in one
    // transaction. The word "refused" is the database's message, looked for in the box below.
    QVERIFY(sqlExec(QStringLiteral("CREATE TRIGGER refuse_parameters BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(table)));
    QString text;
    // No keeps the merchant on the page, where the typed text has to be intact.
    generalAnswerNextBox(QMessageBox::No, &text);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY2(text.contains(QStringLiteral("refused")), qPrintable(text));
    QVERIFY(frame.isVisible());
    QCOMPARE(generalField<LineEdit>(page, "edit_shop_name")->text(), QStringLiteral("Refused Shop"));
    // Nothing of the page was stored: one transaction.
    DocumentModuleGlobalSerializableWrapper stored(db());
    QVERIFY(!stored.settings()->shopPostalAddress().contains(QStringLiteral("Kept line")));

    // Once the database takes it, everything typed and chosen is stored.
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_parameters")));
    // The same page is left a second time without typing again, so what is stored now is what it
    // kept through the refusal.
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!frame.isVisible());
    const DocumentGlobalShopParameters parameters(db(), -1);
    QCOMPARE(parameters.valueString(TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT), QStringLiteral("Refused Shop"));
    QCOMPARE(parameters.shopFiscalZone().firstZoneCode(), QStringLiteral("ch"));
    DocumentModuleGlobalSerializableWrapper global(db());
    QVERIFY(global.settings()->shopPostalAddress().endsWith(QStringLiteral("\nKept line")));
}

void TstWidgetGeneral::contactAddressMustBeAnEmail()
{
    // Kept to show later that the refused address changed nothing, whatever the earlier tests
    // stored.
    const QString stored = DocumentGlobalShopParameters(db(), -1).contactEmail();
    // The shop has to be installed, or the test button would refuse for that reason and not for
    // the address.
    install();
    FrameGeneral frame;
    frame.resize(1366, 698);
    QVERIFY(showOnScreen(&frame));
    WidgetGeneral* page = frame.page();
    auto* email = generalField<LineEdit>(page, "edit_contact_email");
    QVERIFY(merchantTypeInto(email, QStringLiteral("not-an-email@"), true));

    // The test e-mail would be sent from it: refused before the test dialog opens.
    QString warning;
    bool testerOpened = false;
    // Waits for a dialog of either kind, as a message box is a QDialog too. Waiting for the box
    // alone would leave the test stuck if the tester opened; here it is noted and rejected.
    onNextModal<QDialog>([&](QDialog* opened) {
        testerOpened = qobject_cast<EmailTesterDialog*>(opened) != nullptr;
        auto* box = qobject_cast<QMessageBox*>(opened);
        if (!box)
            return opened->reject();
        warning = box->text();
        merchantClick(box->button(QMessageBox::Ok));
    });
    merchantClick(generalField<QToolButton>(page, "bt_test_email"));
    QVERIFY(!testerOpened);
    QVERIFY2(warning.contains(QStringLiteral("not an e-mail address")), qPrintable(warning));

    // Leaving says why nothing can be stored; No keeps the page with what was typed.
    QString question;
    generalAnswerNextBox(QMessageBox::No, &question);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY2(question.contains(QStringLiteral("\"not-an-email@\" is not an e-mail address")), qPrintable(question));
    QVERIFY(frame.isVisible());
    QCOMPARE(email->text(), QStringLiteral("not-an-email@"));
    // The focus goes back to the field at fault and the field carries its error, so the merchant
    // sees what to mend.
    QCOMPARE(frame.focusWidget(), static_cast<QWidget*>(email));
    QVERIFY(!InputValidatorUtils::inputError(email).isEmpty());
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).contactEmail(), stored);

    // Mended, it is stored when the page is left.
    cleanup(); // detached: no server here to take the new sender
    QVERIFY(merchantTypeInto(email, QStringLiteral("sales@atelier.test"), true));
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!frame.isVisible());
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).contactEmail(), QStringLiteral("sales@atelier.test"));
}

TM_REGISTER_TEST(TstWidgetGeneral);
#include "tst_widget_general.moc"
