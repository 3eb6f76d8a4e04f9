/*
 * Drives the wallet dialog and its connection editor with key presses and mouse clicks, as a user
 * would, then checks the widgets, the wallet read through a separate manager, and the files on
 * disk. Editors and question boxes are modal: the click that opens one returns only when it has
 * closed. The code that answers them is therefore queued with onNextModal() before the click and
 * runs while the click is still in progress. Widgets are found by object name, so renaming one in
 * a dialog breaks these tests.
 */
#include "TestRegistry.h"

#include "ConnexionEditDialog.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "ModalWidgets.h"
#include "SecretStore.h"
#include "TestFiles.h"
#include "WalletTestData.h"
#include "MerchantClicks.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace wallettest;

namespace {

// Searches all descendants of the dialog and returns null when no push button has that name.
QPushButton* button(QWidget* dialog, const QString& name)
{
    return dialog->findChild<QPushButton*>(name);
}

// Standard buttons are looked up by role, not by text, so the checks do not depend on the
// language. Null when the dialog has no button box or the box lacks that button.
QPushButton* boxButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    const QDialogButtonBox* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

// Replaces the field's content through key events, so input limits of the field apply as they
// would for a user. Clearing first matters when the field comes filled: without it "www/shop2"
// would be added to "www/boutique". An empty `text` just leaves the field empty, which the rows on
// missing values rely on. A failed QVERIFY2 leaves this helper only; the caller goes on.
void typeInto(QWidget* dialog, const QString& field, const QString& text)
{
    auto* line = dialog->findChild<QLineEdit*>(field);
    QVERIFY2(line, qPrintable(field));
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

// Types the demo connection into an editor, as the merchant would.
void fillDemo(ConnexionEditDialog* editor)
{
    const ServerSettings demo = demoConnexion();
    typeInto(editor, QStringLiteral("name"), demo.name());
    typeInto(editor, QStringLiteral("url"), demo.publicFullAdress());
    typeInto(editor, QStringLiteral("ftpHost"), demo.ftpHost());
    // The port is a spin box, which typeInto() cannot find as it looks for line edits, so the
    // value is set directly.
    editor->findChild<QSpinBox*>(QStringLiteral("ftpPort"))->setValue(demo.ftpPort());
    typeInto(editor, QStringLiteral("ftpUser"), demo.ftpUser());
    // The passwords come from the constants that filesWithSecrets() searches for, so a leak of
    // what was typed here is found.
    typeInto(editor, QStringLiteral("ftpPassword"), FTP_PASSWORD);
    typeInto(editor, QStringLiteral("ftpFolder"), demo.ftpFolder());
    typeInto(editor, QStringLiteral("sqlHost"), demo.sqlSettings().host());
    typeInto(editor, QStringLiteral("sqlDatabase"), demo.sqlSettings().database());
    typeInto(editor, QStringLiteral("sqlUser"), demo.sqlSettings().user());
    typeInto(editor, QStringLiteral("sqlPassword"), SQL_PASSWORD);
    typeInto(editor, QStringLiteral("adminPassword"), ADMIN_PASSWORD);
}

// Clicks the middle of the row. The viewport is the target because item views take their mouse
// events there, and visualItemRect() is in its coordinates. The dialog has to be shown first, and
// the row must exist.
void selectRow(ConnexionWalletDialog& dialog, int row)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("connexions"));
    merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Clicks `name` on the wallet dialog and runs `action` on the editor it opens (closed after it
// when the action left it open, so a failed check does not hang the test).
void onEditor(ConnexionWalletDialog& dialog, const QString& name, std::function<void(ConnexionEditDialog*)> action)
{
    bool missed = false;
    onNextModal<ConnexionEditDialog>(
        [action](ConnexionEditDialog* editor) {
            // A failed check inside `action` returns from the action alone, so control comes back
            // here with the editor possibly still open.
            action(editor);
            if (editor->isVisible())
                editor->reject();
        },
        &missed);
    // Blocks until the editor has closed, so `missed` and whatever the action captured by
    // reference are still alive when it runs.
    merchantClick(button(&dialog, name), Qt::LeftButton);
    QVERIFY(!missed);
}

// Answers the next question box with `answer`; `asked` receives its text.
void answerNextQuestion(QMessageBox::StandardButton answer, QString* asked)
{
    // Returns at once; the box is answered during the click that follows. `asked` must therefore
    // outlive that click, and it keeps its old text until a box appears.
    onNextModal<QMessageBox>([answer, asked](QMessageBox* box) {
        *asked = box->text();
        merchantClick(box->button(answer), Qt::LeftButton);
    });
}

} // namespace

class TestConnexionWalletDialog : public WalletTestCase
{
    Q_OBJECT

private:
    // The id is appended directly, so folderSettings() has to end with a slash.
    QString walletFile(const QString& id) const { return ConnexionWalletManager::folderSettings() + id + ".xml"; }

private slots:
    // Qt Test runs the private slots as tests. The base class's init() is a protected slot, so it
    // is not run as one but is called before each test.
    void addEditRemove();
    // Paired with refusedInput() by its name; each row is a separate run with its own init() and
    // so an empty wallet.
    void refusedInput_data();
    void refusedInput();
    void chooseConnexion();
    void damagedStore();
};

// Takes one connection through its whole life in one dialog. The steps build on each other: the id
// made by the first is followed to the end, so they cannot be reordered or split without new
// setup.
void TestConnexionWalletDialog::addEditRemove()
{
    ConnexionWalletDialog dialog;
    dialog.show();
    QCOMPARE(dialog.walletMode(), int(ConnexionWalletDialog::ModeManage));
    const QString store = dialog.findChild<QLabel*>(QStringLiteral("store"))->text();
    QVERIFY2(store.contains(SecretStore().filePath()), qPrintable(store));
    // An empty wallet has no row to select, so there is nothing to edit or remove.
    QVERIFY(!button(&dialog, "edit")->isEnabled());
    QVERIFY(!button(&dialog, "remove")->isEnabled());

    // Add: the passwords are masked until shown.
    onEditor(dialog, "add", [](ConnexionEditDialog* editor) {
        fillDemo(editor);
        auto* ftpPassword = editor->findChild<QLineEdit*>(QStringLiteral("ftpPassword"));
        QCOMPARE(ftpPassword->echoMode(), QLineEdit::Password);
        QTest::keyClick(editor->findChild<QCheckBox*>(QStringLiteral("showPasswords")), Qt::Key_Space);
        QCOMPARE(ftpPassword->echoMode(), QLineEdit::Normal);
        // One check box governs several fields, so a second password is checked besides the first.
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("adminPassword"))->echoMode(), QLineEdit::Normal);
        merchantClick(boxButton(editor, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ConnexionWalletManager wallet;
    QCOMPARE(wallet.connexionIds().size(), 1);
    const QString id = wallet.connexionIds().first();
    QCOMPARE(dialog.findChild<QListWidget*>()->count(), 1);
    // The next steps click "edit" and "remove" without selecting a row, so they depend on the new
    // connection being selected.
    QVERIFY(dialog.findChild<QListWidget*>()->item(0)->isSelected());
    // The folder is stored in clear, which shows that this is the real record before the search
    // for passwords relies on it.
    QVERIFY(readFile(walletFile(id)).contains("www/boutique"));
    QCOMPARE(filesWithSecrets(settingsDir()), QStringList());
    ServerSettings saved;
    QVERIFY(wallet.load(id, saved));
    QCOMPARE(saved.publicFullAdress(), QStringLiteral("https://shop.example.com/boutique/"));
    QCOMPARE(saved.ftpPort(), 2121);
    QCOMPARE(saved.ftpPassword(), FTP_PASSWORD);
    QCOMPARE(saved.sqlSettings().pwd(), SQL_PASSWORD);
    QCOMPARE(saved.adminPassword(), ADMIN_PASSWORD);

    // Edit: the fields come filled, passwords included; the change is saved under the same id.
    onEditor(dialog, "edit", [](ConnexionEditDialog* editor) {
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("ftpPassword"))->text(), FTP_PASSWORD);
        typeInto(editor, QStringLiteral("ftpFolder"), QStringLiteral("www/shop2"));
        merchantClick(boxButton(editor, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // Still exactly one id: the edit replaced the record and did not add a second.
    QCOMPARE(wallet.connexionIds(), QStringList{id});
    QVERIFY(wallet.load(id, saved));
    QCOMPARE(saved.ftpFolder(), QStringLiteral("www/shop2"));
    // Only the folder was typed, so the password has to survive the trip through the masked field.
    QCOMPARE(saved.ftpPassword(), FTP_PASSWORD);

    // Cancel after typing saves nothing.
    const QByteArray before = readFile(walletFile(id));
    // Both files are compared because the cancelled edit touches both halves: the name belongs to
    // the record, the FTP password to the secrets.
    const QByteArray secretsBefore = readFile(SecretStore().filePath());
    onEditor(dialog, "edit", [](ConnexionEditDialog* editor) {
        typeInto(editor, QStringLiteral("name"), QStringLiteral("Renamed"));
        typeInto(editor, QStringLiteral("ftpPassword"), QStringLiteral("other"));
        merchantClick(boxButton(editor, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(readFile(walletFile(id)), before);
    QCOMPARE(readFile(SecretStore().filePath()), secretsBefore);

    // Remove asks first: No keeps the connection, Yes forgets it and its passwords.
    QString asked;
    answerNextQuestion(QMessageBox::No, &asked);
    merchantClick(button(&dialog, "remove"), Qt::LeftButton);
    // The question names the connection, and by its old name, since "Renamed" was cancelled.
    QVERIFY2(asked.contains(QStringLiteral("Demo shop")), qPrintable(asked));
    QCOMPARE(wallet.connexionIds(), QStringList{id});
    answerNextQuestion(QMessageBox::Yes, &asked);
    merchantClick(button(&dialog, "remove"), Qt::LeftButton);
    QVERIFY(wallet.connexionIds().isEmpty());
    // The id names the entry in the secrets file, so this shows that the passwords went too and
    // not just the record.
    QVERIFY(!readFile(SecretStore().filePath()).contains(id.toUtf8()));
    QCOMPARE(dialog.findChild<QListWidget*>()->count(), 0);
    QVERIFY(dialog.errorString().isEmpty());
}

void TestConnexionWalletDialog::refusedInput_data()
{
    // `field` is the object name of the line edit, `value` what is typed there, and `message` a
    // fragment the error must contain, not its full text.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("FTP folder with ..") << "ftpFolder" << "www/../etc" << "..";
    QTest::newRow("FTP folder going up") << "ftpFolder" << "../www" << "..";
    QTest::newRow("FTP address") << "url" << "ftp://shop.example.com/" << "http://";
    QTest::newRow("address without scheme") << "url" << "shop.example.com" << "http://";
    QTest::newRow("address with a script") << "url" << "https://shop.example.com/<script>" << "letters";
    QTest::newRow("address with a query") << "url" << "https://shop.example.com/?page=1" << "query";
    QTest::newRow("address going up") << "url" << "https://shop.example.com/a/../b" << "..";
    QTest::newRow("empty FTP host") << "ftpHost" << "" << "FTP host";
    QTest::newRow("FTP host with a space") << "ftpHost" << "ftp example.com" << "FTP host";
    QTest::newRow("empty FTP user") << "ftpUser" << "" << "FTP user";
    // The demo still supplies the SQL host and user, so this row is a half-filled database
    // section.
    QTest::newRow("database without name") << "sqlDatabase" << "" << "database";
}

// The editor says what is wrong, stays open with the input and saves nothing.
void TestConnexionWalletDialog::refusedInput()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ConnexionWalletDialog dialog;
    dialog.show();
    onEditor(dialog, "add", [&](ConnexionEditDialog* editor) {
        // Everything is valid first and then one field is spoiled, so the refusal can only come
        // from that field.
        fillDemo(editor);
        typeInto(editor, field, value);
        merchantClick(boxButton(editor, QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QVERIFY2(editor->errorString().contains(message), qPrintable(editor->errorString()));
        QCOMPARE(editor->findChild<QLineEdit*>(field)->text(), value);
        // The refused field gets the focus so that it can be corrected at once. focusWidget()
        // remembers the child chosen for focus even if the window is not the active one.
        QCOMPARE(editor->focusWidget(), editor->findChild<QLineEdit*>(field));
        merchantClick(boxButton(editor, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // Read after the editor was cancelled, so neither the refused Ok nor the closing may have left
    // a record.
    QVERIFY(ConnexionWalletManager().connexionIds().isEmpty());
    QCOMPARE(filesWithSecrets(settingsDir()), QStringList());
}

void TestConnexionWalletDialog::chooseConnexion()
{
    ConnexionWalletManager wallet;
    ServerSettings first = demoConnexion();
    // The two share their address and user and differ in name and FTP password, so a mix-up
    // between them shows in the result.
    ServerSettings second = demoConnexion();
    second.setName(QStringLiteral("Second shop"));
    second.setFtpPassword(QStringLiteral("second-ftp"));
    QVERIFY(wallet.save(first));
    QVERIFY(wallet.save(second));

    ServerTesterConfig config;
    config.setMinPhpVersion(QStringLiteral("5.4.0"));
    ConnexionWalletDialog dialog(nullptr, ConnexionWalletDialog::ModeChoose, config);
    QCOMPARE(dialog.serverTesterConfig().minPhpVersion(), QStringLiteral("5.4.0"));
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>();
    QCOMPARE(list->count(), 2);
    QVERIFY(!boxButton(&dialog, QDialogButtonBox::Ok)->isEnabled());
    // The order of the list is not assumed: the id stored in Qt::UserRole is compared for row 0,
    // and with two rows anything else means row 1.
    const int row = list->item(0)->data(Qt::UserRole).toString() == second.connexionId() ? 0 : 1;
    QVERIFY(list->item(row)->text().contains(QStringLiteral("Second shop")));
    selectRow(dialog, row);
    QVERIFY(boxButton(&dialog, QDialogButtonBox::Ok)->isEnabled());
    merchantClick(boxButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    // The dialog was opened with show() and not exec(), so its outcome is read from result().
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const ServerSettings chosen = dialog.getCurrentConnexion();
    QCOMPARE(chosen.connexionId(), second.connexionId());
    // The choice comes back with its passwords loaded, and with those of the second connection.
    QCOMPARE(chosen.ftpPassword(), QStringLiteral("second-ftp"));
    QCOMPARE(chosen.adminPassword(), ADMIN_PASSWORD);
    QVERIFY(chosen.isValidConnexion());

    // Cancel chooses nothing.
    ConnexionWalletDialog cancelled(nullptr, ConnexionWalletDialog::ModeChoose);
    cancelled.show();
    // A row is selected first, so Cancel has a real selection to discard.
    selectRow(cancelled, 0);
    merchantClick(boxButton(&cancelled, QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    QVERIFY(cancelled.getCurrentConnexion().connexionId().isEmpty());
}

// A store that cannot be read is reported; nothing is written over it and no editor opens on a
// connection whose passwords are lost to it.
void TestConnexionWalletDialog::damagedStore()
{
    ConnexionWalletManager wallet;
    ServerSettings settings = demoConnexion();
    QVERIFY(wallet.save(settings));
    const QString store = SecretStore().filePath();
    // JSON cut off in the middle, so it cannot be parsed. The record is a separate file and stays
    // whole, which is why the list still shows one row.
    writeFile(store, "{\"format\":1,\"entries\":");
    const QByteArray damaged = readFile(store);

    ConnexionWalletDialog dialog(nullptr, ConnexionWalletDialog::ModeChoose);
    dialog.show();
    QCOMPARE(dialog.findChild<QListWidget*>()->count(), 1);
    selectRow(dialog, 0);
    bool editorOpened = false;
    // onEditor() does not fit here, as it fails when no editor appears. If one did open, its event
    // loop would run this timer, which notes the fact and closes it; otherwise the click would
    // never return.
    QTimer::singleShot(0, &dialog, [&editorOpened] {
        if (auto* editor = shownModal<ConnexionEditDialog>()) {
            editorOpened = true;
            editor->reject();
        }
    });
    merchantClick(button(&dialog, "edit"), Qt::LeftButton);
    // With no editor there may have been no event loop to run the timer, so it gets its turn here
    // before the flag is read.
    QCoreApplication::processEvents();
    QVERIFY(!editorOpened);
    QVERIFY2(dialog.errorString().contains(QStringLiteral("secrets")), qPrintable(dialog.errorString()));

    // Choosing it fails the same way and keeps the dialog open.
    merchantClick(boxButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    // The row is still selected, but a connection whose passwords could not be loaded must not
    // count as chosen.
    QVERIFY(dialog.getCurrentConnexion().connexionId().isEmpty());

    // A new connection is refused with the reason, its input kept.
    onEditor(dialog, "add", [](ConnexionEditDialog* editor) {
        fillDemo(editor);
        merchantClick(boxButton(editor, QDialogButtonBox::Ok), Qt::LeftButton);
        // The input itself is valid this time; the refusal comes from the store, and the editor
        // must stay open for it as it does for bad input.
        QVERIFY(editor->isVisible());
        QVERIFY2(editor->errorString().contains(QStringLiteral("secrets")), qPrintable(editor->errorString()));
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("ftpPassword"))->text(), FTP_PASSWORD);
        merchantClick(boxButton(editor, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(readFile(store), damaged);
    // Only the first id remains, so the refused add left no record without passwords behind.
    QCOMPARE(wallet.connexionIds(), QStringList{settings.connexionId()});
}

TM_REGISTER_TEST(TestConnexionWalletDialog);
#include "tst_connexionwalletdialog.moc"
