// The payment modules' settings forms, driven as the merchant does: masked secrets, refusals of
// incomplete or wrong details (with nothing written), and what an accepted form stores.
#include "DanglingRows.h"
#include "TestRegistry.h"

#include "PaymentTestValues.h"
#include "TestFiles.h"

#include "ModuleShopManager.h"
#include "Paypal.h"
#include "SecretStore.h"
#include "StripeV3.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "Stripe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Runs `save`, answering the warning it may show; the warning's text, empty when none came.
QString saveAnsweringWarning(const std::function<bool()>& save, bool* accepted)
{
    // Shared between the function and the lambda, which keeps its own copy of the pointer; it
    // stays empty when no box is ever seen.
    auto text = std::make_shared<QString>();
    // A message box holds up save() in an event loop of its own, so it can only be answered from
    // inside that loop. The timer fires there every 10 ms; if save() shows nothing and runs no
    // loop, it never fires.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [text] {
        // With no modal widget, or one that isn't a message box, the cast gives null and the next
        // tick tries again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            // Closing the box lets save() go on. If a second box followed, its text would replace
            // the first one's.
            box->accept();
        }
    });
    // Has to start before save() is called, as nothing after that call runs until the box is
    // closed.
    poll.start();
    *accepted = save();
    return *text;
}

// Sets the whole text at once, without key events or a change of focus. Tests that depend on real
// typing or on the focus use merchantTypeInto instead.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
}

} // namespace

// Each test builds its own settings and form, fills the form with retrieveValues and writes back
// with saveValues, so the tests share nothing but the folders and the key store set up in
// initTestCase.
class TstPaymentForms : public QObject
{
    Q_OBJECT

private slots:

    // QTest calls this after each test function and, in data-driven tests, after each data row.
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void newStripeFormOpensOnSandbox();
    void newPaypalFormOpensOnProduction();
    void credentialsOfTheChosenModeRequired();
    void keysStoredSimplified();
    void stripeKeysOfTheWrongKindRefused_data();
    void stripeKeysOfTheWrongKindRefused();
    void wireRefusesWrongBankCodes_data();
    void wireRefusesWrongBankCodes();
    void atosFolderLimitOnTheWrittenValue_data();
    void atosFolderLimitOnTheWrittenValue();

private:
    // Kept for the whole run, since the settings folders lie in it; deleted with the test object.
    std::unique_ptr<QTemporaryDir> mRoot;
};

void TstPaymentForms::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    useTestFolders(mRoot->path());
    // Set before any form stores a secret, so that sealing them uses the file store in the test
    // folders.
    qputenv(SecretStore::ENV_STORE, "file");
}

// Checks the form made from untouched settings: the mode chosen, the page shown for it and the
// masking of the secret field.
void TstPaymentForms::newStripeFormOpensOnSandbox()
{
    StripeV3Settings settings;
    StripeV3SettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    QCOMPARE(form.checkedMode(), int(PaymentModeSettingsWidget::MODE_SANDBOX));
    QVERIFY(form.findChild<QRadioButton*>(QStringLiteral("radio_sandbox"))->isChecked());
    QCOMPARE(form.dialogFixedSize(), QSize(500, 350));
    // A child of a hidden window is never visible, so the form must be shown before isVisible()
    // can tell the two pages apart.
    form.show();
    QVERIFY(form.page(PaymentModeSettingsWidget::MODE_SANDBOX)->isVisible());
    QVERIFY(!form.page(PaymentModeSettingsWidget::MODE_PRODUCTION)->isVisible());

    // Secret fields are masked, with a button that shows them; the others are not.
    PaymentCredentialsWidget* page = form.page(PaymentModeSettingsWidget::MODE_SANDBOX);
    QCOMPARE(page->edit(QStringLiteral("publishable_key"))->echoMode(), QLineEdit::Normal);
    QLineEdit* secretEdit = page->edit(QStringLiteral("secret_key"));
    QCOMPARE(secretEdit->echoMode(), QLineEdit::Password);
    // The button's object name is the field's name followed by "_show"; this is how the test finds
    // the one that belongs to the secret key.
    auto* show = page->findChild<QToolButton*>(QStringLiteral("secret_key_show"));
    QVERIFY(show);
    // The button works as a toggle: the first click shows the text, the second masks it again.
    merchantClick(show, Qt::LeftButton);
    QCOMPARE(secretEdit->echoMode(), QLineEdit::Normal);
    merchantClick(show, Qt::LeftButton);
    QCOMPARE(secretEdit->echoMode(), QLineEdit::Password);

    // The production button shows the production page.
    merchantClick(form.findChild<QRadioButton*>(QStringLiteral("radio_production")), Qt::LeftButton);
    QVERIFY(form.page(PaymentModeSettingsWidget::MODE_PRODUCTION)->isVisible());
}

// Fresh PayPal settings open on the other mode than Stripe's. Both the password and the signature
// count as secrets here, so both must be masked.
void TstPaymentForms::newPaypalFormOpensOnProduction()
{
    PaypalSettings settings;
    PaypalSettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    QCOMPARE(form.checkedMode(), int(PaymentModeSettingsWidget::MODE_PRODUCTION));
    form.show();
    QVERIFY(form.page(PaymentModeSettingsWidget::MODE_PRODUCTION)->isVisible());
    QCOMPARE(form.page(PaymentModeSettingsWidget::MODE_PRODUCTION)->edit(QStringLiteral("password"))->echoMode(),
             QLineEdit::Password);
    QCOMPARE(form.page(PaymentModeSettingsWidget::MODE_PRODUCTION)->edit(QStringLiteral("signature"))->echoMode(),
             QLineEdit::Password);
}

// Takes one form and one settings object through four saves: sandbox incomplete, sandbox complete,
// production incomplete, production complete. Each step builds on what the one before has stored,
// so their order matters.
void TstPaymentForms::credentialsOfTheChosenModeRequired()
{
    StripeV3Settings settings;
    StripeV3SettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    form.show();
    // The settings' whole text is kept, so the comparison after a refusal finds a change to any
    // value it holds, not just to the keys.
    const QString before = settings.toString();
    PaymentCredentialsWidget* sandbox = form.page(PaymentModeSettingsWidget::MODE_SANDBOX);
    PaymentCredentialsWidget* production = form.page(PaymentModeSettingsWidget::MODE_PRODUCTION);
    type(sandbox->edit(QStringLiteral("publishable_key")), QStringLiteral("pk_test_1"));

    // Starts as true, so the refusal must come from the save itself.
    bool accepted = true;
    QString warning = saveAnsweringWarning([&] { return form.saveValues(&settings); }, &accepted);
    QVERIFY(!accepted);
    // The warning must name both the mode and the field that is missing, since each mode has a
    // page with the same fields.
    QVERIFY2(warning.contains(QStringLiteral("sandbox")) && warning.contains(QStringLiteral("Secret Key")),
             qPrintable(warning));
    QCOMPARE(settings.toString(), before);

    // Complete sandbox keys are enough while the sandbox is chosen.
    type(sandbox->edit(QStringLiteral("secret_key")), QStringLiteral("sk_test_1"));
    warning = saveAnsweringWarning([&] { return form.saveValues(&settings); }, &accepted);
    QVERIFY(accepted);
    QVERIFY(warning.isEmpty());
    QVERIFY(settings.sandboxEnabled());
    QVERIFY(settings.settingsAreCorrectlyFilled());
    QCOMPARE(settings.sandbox().value(QStringLiteral("secret_key")), QStringLiteral("sk_test_1"));

    // Production chosen: its keys are needed, and the refusal keeps the stored settings.
    const QString sandboxOnly = settings.toString();
    merchantClick(form.findChild<QRadioButton*>(QStringLiteral("radio_production")), Qt::LeftButton);
    type(production->edit(QStringLiteral("publishable_key")), QStringLiteral("pk_live_1"));
    warning = saveAnsweringWarning([&] { return form.saveValues(&settings); }, &accepted);
    QVERIFY(!accepted);
    QVERIFY2(warning.contains(QStringLiteral("production")), qPrintable(warning));
    // The form stays on the merchant's choice while the settings still say sandbox, so the missing
    // key can be typed without choosing the mode again.
    QCOMPARE(form.checkedMode(), int(PaymentModeSettingsWidget::MODE_PRODUCTION));
    QCOMPARE(settings.toString(), sandboxOnly);

    type(production->edit(QStringLiteral("secret_key")), QStringLiteral("sk_live_1"));
    warning = saveAnsweringWarning([&] { return form.saveValues(&settings); }, &accepted);
    QVERIFY(accepted);
    QVERIFY(!settings.sandboxEnabled());
    QVERIFY(settings.settingsAreCorrectlyFilled());
    // Each mode has its own keys: going over to production must not erase those of the sandbox.
    QCOMPARE(settings.production().value(QStringLiteral("secret_key")), QStringLiteral("sk_live_1"));
    QCOMPARE(settings.sandbox().value(QStringLiteral("secret_key")), QStringLiteral("sk_test_1"));
}

// Outer blanks go and inner runs become one blank, tabs included: "  shop   api  " is stored as
// "shop api", and " pass  word" with its tab at the end as "pass word".
void TstPaymentForms::keysStoredSimplified()
{
    PaypalSettings settings;
    PaypalSettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    PaymentCredentialsWidget* production = form.page(PaymentModeSettingsWidget::MODE_PRODUCTION);
    type(production->edit(QStringLiteral("username")), QStringLiteral("  shop   api  "));
    type(production->edit(QStringLiteral("password")), QStringLiteral(" pass  word\t"));
    type(production->edit(QStringLiteral("signature")), QStringLiteral("signature "));
    bool accepted = false;
    // The warning's text is not used; the helper is still needed, as an unexpected box would
    // otherwise wait for an answer and block the run.
    saveAnsweringWarning([&] { return form.saveValues(&settings); }, &accepted);
    QVERIFY(accepted);
    QCOMPARE(settings.production().value(QStringLiteral("username")), QStringLiteral("shop api"));
    QCOMPARE(settings.production().value(QStringLiteral("password")), QStringLiteral("pass word"));
    QCOMPARE(settings.production().value(QStringLiteral("signature")), QStringLiteral("signature"));
    // The stored form holds the secrets sealed.
    QVERIFY(!settings.toString().contains(QStringLiteral("pass word")));

    // Shown again, the form gives back what was stored.
    PaypalSettingsWidget again(nullptr);
    // A second form has only the settings to read from, so the text it shows must have been
    // unsealed from there.
    again.retrieveValues(&settings);
    QCOMPARE(again.page(PaymentModeSettingsWidget::MODE_PRODUCTION)->edit(QStringLiteral("password"))->text(),
             QStringLiteral("pass word"));
}

// A key's start tells its kind (pk, or sk and rk) and its mode (live or test). The rows cover
// matching keys, the wrong mode and the wrong field.
void TstPaymentForms::stripeKeysOfTheWrongKindRefused_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("production");
    QTest::addColumn<QString>("publishable");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("warning"); // empty: taken
    // The quotes are part of the warning, which must begin with the field's label; the test also
    // works out from this start which field should have the focus.
    const QString secretField = QStringLiteral("\"Secret Key\"");
    const QString publishableField = QStringLiteral("\"Publishable Key\"");
    QTest::newRow("production, live keys") << "stripev3" << true << "pk_live_A1" << "sk_live_B2" << "";
    QTest::newRow("production, restricted live key") << "stripev3" << true << "pk_live_A1" << "rk_live_B2" << "";
    QTest::newRow("sandbox, test keys") << "stripev3" << false << "pk_test_A1" << "sk_test_B2" << "";
    // Neither key starts in a known way, so nothing can be told from them and they are accepted.
    QTest::newRow("keys of a form Stripe does not tell") << "stripev3" << true << "pub-1" << "sec-2" << "";
    QTest::newRow("production, test secret key")
        << "stripev3" << true << "pk_live_A1" << "sk_test_B2" << secretField + " holds a test key";
    QTest::newRow("production, test publishable key")
        << "stripev3" << true << "pk_test_A1" << "sk_live_B2" << publishableField + " holds a test key";
    // Both keys are wrong here, which fixes the order of the checks: the publishable field is
    // reported first, and "sk_test_B2" in production is named for its kind, not for its mode.
    QTest::newRow("production, keys swapped")
        << "stripev3" << true << "sk_test_B2" << "pk_live_A1" << publishableField + " holds a secret key";
    QTest::newRow("production, publishable key as the secret")
        << "stripev3" << true << "pk_live_A1" << "pk_live_A1" << secretField + " holds a publishable key";
    // A restricted key counts as a secret one: it is taken in the secret field, as above, but
    // refused here.
    QTest::newRow("sandbox, restricted key as the publishable")
        << "stripev3" << false << "rk_test_A1" << "sk_test_B2" << publishableField + " holds a secret key";
    QTest::newRow("sandbox, live secret key")
        << "stripev3" << false << "pk_test_A1" << "sk_live_B2" << secretField + " holds a live key";
    // The older module must follow the same rules, so one of its rows runs through the same test.
    QTest::newRow("former stripe, production, test secret key")
        << "stripe" << true << "pk_live_A1" << "sk_test_B2" << secretField + " holds a test key";
}

// The keys typed into the chosen mode's page: a key whose own form says it belongs in the other
// field or the other mode is refused with the field named, nothing stored, the focus in that
// field; settings stored so by an older build are not "configured" and say why.
void TstPaymentForms::stripeKeysOfTheWrongKindRefused()
{
    QFETCH(QString, module);
    QFETCH(bool, production);
    QFETCH(QString, publishable);
    QFETCH(QString, secret);
    QFETCH(QString, warning);
    // The module is looked up by the name in the data row, so one test body serves both Stripe
    // modules. The new settings belong to the test, which deletes them.
    std::unique_ptr<ModuleSettings> stored(ModuleShopManager().module(module)->newInstanceOfModuleSettings());
    // A view of the same object as the base class the two modules share; "stored" stays the owner.
    auto* settings = dynamic_cast<PaymentModeSettings*>(stored.get());
    QVERIFY(settings);
    // Made without a Qt parent, so the unique_ptr is the only owner and the widget isn't deleted
    // twice.
    std::unique_ptr<ModuleSettingsWidget> widget(
        ModuleShopManager().module(module)->newInstanceOfModuleSettingsWidget(nullptr));
    auto* form = qobject_cast<PaymentModeSettingsWidget*>(widget.get());
    QVERIFY(form);
    form->retrieveValues(settings);
    // Typing and focus need a form that is really on the screen.
    QVERIFY(showOnScreen(form));
    const auto mode = production ? PaymentModeSettingsWidget::MODE_PRODUCTION : PaymentModeSettingsWidget::MODE_SANDBOX;
    // Only production is clicked: the sandbox rows rely on a new form opening on the sandbox.
    if (production)
        QVERIFY(merchantClick(form->findChild<QRadioButton*>(QStringLiteral("radio_production"))));
    PaymentCredentialsWidget* page = form->page(mode);
    QVERIFY(merchantTypeInto(page->edit(QStringLiteral("publishable_key")), publishable));
    QVERIFY(merchantTypeInto(page->edit(QStringLiteral("secret_key")), secret));
    const QString before = settings->toString();
    bool accepted = false;
    const QString shown = saveAnsweringWarning([&] { return form->saveValues(settings); }, &accepted);
    // An empty warning marks a row that must be accepted; the rest of the test deals with refusals
    // only.
    if (warning.isEmpty()) {
        QVERIFY2(accepted, qPrintable(shown));
        QVERIFY(settings->settingsAreCorrectlyFilled());
        // active() must give the keys of the mode chosen in the form, here compared with the
        // secret as it was typed.
        QCOMPARE(settings->active().value(QStringLiteral("secret_key")), secret);
        return;
    }
    QVERIFY(!accepted);
    QVERIFY2(shown.startsWith(warning), qPrintable(shown));
    QCOMPARE(settings->toString(), before);
    // A warning that starts with "Secret Key" in quotes leads to secret_key, any other to
    // publishable_key. With the keys swapped, the publishable field is the one named and so the
    // one expected here.
    const QString field = warning.startsWith(QStringLiteral("\"Secret")) ? QStringLiteral("secret_key")
                                                                         : QStringLiteral("publishable_key");
    // Asks the form for the child that has its focus, which works even when the test's window
    // isn't the active one.
    QCOMPARE(form->focusWidget(), page->edit(field));

    // The same keys stored without the form: not configured, the reason given for the listing.
    settings->setSandboxEnabled(!production);
    // A reference, so that the values go into the settings themselves and not into a copy.
    PaymentCredentialsSettings& keys = production ? settings->production() : settings->sandbox();
    QVERIFY(keys.setValue(QStringLiteral("publishable_key"), publishable));
    QVERIFY(keys.setValue(QStringLiteral("secret_key"), secret));
    QVERIFY(!settings->settingsAreCorrectlyFilled());
    // The reason must match the form's warning word for word, so a change of wording has to reach
    // both.
    QCOMPARE(settings->problem(), shown);
}

// The last column is a piece of the expected warning, or empty when the details must be accepted.
void TstPaymentForms::wireRefusesWrongBankCodes_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("bic");
    QTest::addColumn<QString>("warning");
    // Lower case and uneven blanks are accepted: the IBAN is stored in capitals and in groups of
    // four, the BIC in capitals, the owner with a single blank.
    QTest::newRow("valid") << "Jane  Shop" << "fr76 3000 6000  0112 3456 7890 189" << "bnpafrpp" << "";
    // Has 27 characters, as many as a French IBAN, but begins with digits where the country's
    // letters belong.
    QTest::newRow("demo IBAN") << "Jane" << "123456789123456789123456789" << "AZERTYYY" << "two letters";
    // Only the last digit differs from the valid IBAN. With FR76 moved to the end as 152776, one
    // less in that digit takes 1000000 off the number, which is 27 modulo 97: the remainder falls
    // from the required 1 to 71.
    QTest::newRow("wrong check digits") << "Jane" << "FR76 3000 6000 0112 3456 7890 188" << "BNPAFRPP"
                                        << "check digits";
    // The right length, but with digits in the fifth and sixth places, where a BIC has its country
    // letters.
    QTest::newRow("wrong BIC") << "Jane" << "FR76 3000 6000 0112 3456 7890 189" << "BNPA12PP" << "BIC";
    // Six characters, while a BIC has 8, or 11 with a branch code.
    QTest::newRow("short BIC") << "Jane" << "FR76 3000 6000 0112 3456 7890 189" << "BNPAFR" << "8 or 11";
    // Blanks alone count as no owner.
    QTest::newRow("no owner") << "  " << "FR76 3000 6000 0112 3456 7890 189" << "BNPAFRPP" << "owner";
}

void TstPaymentForms::wireRefusesWrongBankCodes()
{
    QFETCH(QString, owner);
    QFETCH(QString, iban);
    QFETCH(QString, bic);
    QFETCH(QString, warning);
    VirementSettings settings;
    // Marks the settings as still holding demo details, so the last checks can show that an
    // accepted form clears the mark.
    settings.setToFillIn(true);
    std::unique_ptr<ModuleSettingsWidget> form(
        ModuleShopManager().module(QStringLiteral("wire"))->newInstanceOfModuleSettingsWidget(nullptr));
    form->retrieveValues(&settings);
    // The fields are found by object name, so renaming one in the form needs the same change here.
    type(form->findChild<QLineEdit*>(QStringLiteral("edit_owner_account")), owner);
    type(form->findChild<QLineEdit*>(QStringLiteral("edit_iban_code")), iban);
    type(form->findChild<QLineEdit*>(QStringLiteral("edit_swift")), bic);
    const QString before = settings.toString();
    bool accepted = false;
    const QString shown = saveAnsweringWarning([&] { return form->saveValues(&settings); }, &accepted);
    if (!warning.isEmpty()) {
        QVERIFY(!accepted);
        // Looks for the piece of text anywhere in the warning, so the rest of the sentence may
        // change freely.
        QVERIFY2(shown.contains(warning), qPrintable(shown));
        QCOMPARE(settings.toString(), before);
        return;
    }
    QVERIFY2(accepted, qPrintable(shown));
    QCOMPARE(settings.accountOwner(), QStringLiteral("Jane Shop"));
    QCOMPARE(settings.ibanCode(), QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
    QCOMPARE(settings.swiftCode(), QStringLiteral("BNPAFRPP"));
    // The merchant's own details replace the demo ones.
    QVERIFY(!settings.toFillIn());
    QVERIFY(settings.settingsAreCorrectlyFilled());
}

// The limit of 76 characters applies to the folder as it is written, cleaned and with its final
// slash, not as it is typed.
void TstPaymentForms::atosFolderLimitOnTheWrittenValue_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("accepted");
    // With a slash on each side, 74 letters make exactly 76 characters, the longest folder
    // accepted.
    const QString a74(74, QLatin1Char('a'));
    QTest::newRow("76 written, with its slash") << "/" + a74 + "/" << true;
    // 1 + 74 + 1 gives 76 typed characters, which would pass; the slash added at the end makes 77,
    // so it is refused.
    QTest::newRow("76 typed, 77 written with the slash") << "/" + a74 + "a" << false;
    QTest::newRow("77 typed") << "/" + a74 + "a/" << false;
    // The start has 11 characters, 78 with the letters. Cleaned it is "/home/x/", 8 characters, so
    // 8 + 67 + 1 for the final slash gives 76.
    QTest::newRow("78 typed, 76 once cleaned") << "/home//x/./" + QString(67, QLatin1Char('a')) << true;
    // The folder may be left out.
    QTest::newRow("empty") << "" << true;
}

// Changes the bank, the merchant id and the folder together, so a folder that is refused must hold
// back the other two as well.
void TstPaymentForms::atosFolderLimitOnTheWrittenValue()
{
    QFETCH(QString, folder);
    QFETCH(bool, accepted);
    AtosGenericSettings settings;
    // An earlier value, so that a refused save has something to keep and an accepted one something
    // to replace.
    settings.credentials().setMerchantId(QStringLiteral("old id"));
    std::unique_ptr<ModuleSettingsWidget> form(
        ModuleShopManager().module(QStringLiteral("atos_generic"))->newInstanceOfModuleSettingsWidget(nullptr));
    form->retrieveValues(&settings);
    auto* bank = form->findChild<QComboBox*>(QStringLiteral("cb_bank"));
    // New settings have no bank yet: the selected entry carries -1.
    QCOMPARE(bank->currentData().toInt(), -1);
    // Looks the entry up by the identifier it carries, so the order of the list doesn't matter.
    bank->setCurrentIndex(bank->findData(7));
    type(form->findChild<QLineEdit*>(QStringLiteral("edit_merchant_id")), QStringLiteral("new id"));
    form->findChild<QLineEdit*>(QStringLiteral("edit_server_folder"))->setText(folder);
    // Taken after the fields are filled: typing alone changes the form, not the settings.
    const QString before = settings.toString();
    bool saved = false;
    const QString shown = saveAnsweringWarning([&] { return form->saveValues(&settings); }, &saved);
    QCOMPARE(saved, accepted);
    if (!accepted) {
        QVERIFY2(shown.contains(QStringLiteral("76")), qPrintable(shown));
        // A refused value writes nothing.
        QCOMPARE(settings.toString(), before);
        return;
    }
    QCOMPARE(settings.credentials().bankIdentifier(), 7);
    QCOMPARE(settings.credentials().merchantId(), QStringLiteral("new id"));
    // Measures the folder in the form meant for the server, made from the stored value, since that
    // is the one the limit is about.
    QVERIFY(AtosGenericCredentialsSettings::serverFolderForServer(settings.credentials().serverFolderConfig()).size()
            <= 76);
}

TM_REGISTER_TEST(TstPaymentForms);

#include "tst_payment_forms.moc"
