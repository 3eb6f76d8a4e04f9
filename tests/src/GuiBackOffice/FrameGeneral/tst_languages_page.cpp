// The languages and currencies page on a new shop (French only): languages added from the
// chooser, ordered (the first is the default), removed after a question that says what goes
// (in one transaction), never the last one; a new language of a shop with products leaves their
// names missing, not copied; the currency changed and used for prices.
#include "ConditionWait.h"
#include "ShopDb.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "DanglingRows.h"
#include "LocalRows.h"
#include "MessageBoxAnswer.h"
#include "TestRegistry.h"
#include "TestShop.h"
#include "ProductsListCell.h"

#include "CodeChooserDialog.h"
#include "CurrencyChooserDialog.h"
#include "CurrencyUtils.h"
#include "DeviseDisplayWidget.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameGlobalParameters.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangChooserDialog.h"
#include "LangManager.h"
#include "LanguageWidgetItem.h"
#include "ModalWidgets.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "ViewLanguages.h"
#include "WidgetGestionDevises.h"
#include "WidgetGestionLangues.h"
#include "WidgetGlobalParameters.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Reads the shop's language codes through a new LangManager at each call, so callers compare what
// the database holds and not what the view shows. The order counts: the comparisons below expect
// the default language first and a newly added one last.
QStringList storedLanguageCodes()
{
    QList<LangRecord> records;
    LangManager(db()).getLangRecords(records);
    QStringList codes;
    for (const LangRecord& record : records)
        codes << record.langCode();
    return codes;
}

// Chooses the entry of that code in the next chooser (languages or currencies), by its filter.
template <typename Chooser>
void chooseCode(const QString& filter, const QString& code)
{
    // Arms a handler that runs when the chooser opens, so call this before the click that opens
    // it. Both strings are captured by value because this function has returned by then.
    onNextModal<Chooser>([filter, code](Chooser* chooser) {
        QTest::keyClicks(chooser->filterEdit(), filter);
        QListWidget* list = chooser->list();
        for (int row = 0; row < list->count(); ++row) {
            // Rows hidden by the filter are skipped, so a code the filter fails to show is not
            // selected even though it is in the list. OK is clicked whether or not a row matched.
            if (!list->item(row)->isHidden() && list->item(row)->data(Qt::UserRole).toString() == code)
                list->setCurrentRow(row);
        }
        // The template keyword is needed because the type of chooser depends on the template
        // parameter; without it the angle bracket would parse as a comparison.
        merchantClick(chooser->template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// Answers the next message box with `button`, keeping its text.
void languagesAnswerNextBox(QMessageBox::StandardButton button, QString* text)
{
    // The text is written through the pointer when the box opens, after this function has
    // returned, so the caller's string must still exist then. As with chooseCode, arm it before
    // the click.
    onNextModal<QMessageBox>([button, text](QMessageBox* box) {
        *text = box->text();
        merchantClick(box->button(button));
    });
}

// Finds a tile by the language code in its document and returns null when the view has none. Tests
// look tiles up again after a removal instead of keeping the pointers.
MoveableIconItem* tileOf(ViewLanguages* view, const QString& code)
{
    for (DocumentMoveableIconItem* item : view->documentItems()) {
        if (item->document()->valueString(TableLang::FIELD_LNG_CODE) == code)
            return item;
    }
    return nullptr;
}

// The product's name rows, by language code.
QMap<QString, QString> productNames(long long productId)
{
    // The inner join gives a language an entry only when it has a name row, so a missing name is
    // an absent key and not an empty value. A query that fails also gives an empty map.
    QMap<QString, QString> names;
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    query.prepare(QStringLiteral("SELECT l.vc_16_lang_code, p.vc_128_loc_name FROM product_loc p JOIN system_lang l "
                                 "ON l.sqlid_reserved_id = p.sqlid_fk_system_lang_id WHERE p.sqlid_fk_product_id = ?"));
    query.addBindValue(productId);
    if (query.exec()) {
        while (query.next())
            names.insert(query.value(0).toString(), query.value(1).toString());
    }
    return names;
}

} // namespace

// The slots share one shop and run in the order declared, each starting from what the previous one
// stored. The languages go from fr-fr to de, then to de and it; the currency goes from EUR to CHF;
// the data rows at the end add hy and en, then change to JPY and USD. Moving or inserting a slot
// therefore changes what the later ones must expect.
class TstLanguagesPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function and after each data row, so dangling rows are
    // reported next to the step that left them.
    void cleanup() { verifyNoDanglingRows(); }
    void languagesAddedOrderedAndRemoved();
    void refusedRemovalRemovesNothing();
    void currencyChangedAndUsed();
    void chooserTakesOnlyWhatIsPicked_data();
    void chooserTakesOnlyWhatIsPicked();

private:
    // Holds the shop's files and deletes them when the test object is destroyed, after
    // cleanupTestCase has closed the project.
    std::unique_ptr<QTemporaryDir> mDir;
    // The one product of the shop, set in initTestCase; its name rows show what adding or removing
    // a language does to texts.
    long long mProduct = -1;
};

void TstLanguagesPage::initTestCase()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    QVERIFY(openTestShop(mDir->path()));
    // The language lists expected later all build on this single starting language.
    QCOMPARE(storedLanguageCodes(), QStringList{QStringLiteral("fr-fr")});
    // Created in the project's current language, so the product has one name row, the French one.
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Chaise"));
    QVERIFY(product.saveAndMarkAsUpdated());
    mProduct = product.sqlId();
}

void TstLanguagesPage::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// The stored list goes through fr-fr; fr-fr, en, de; de, fr-fr, en; de, en; and finally de alone.
// That last state is where refusedRemovalRemovesNothing starts.
void TstLanguagesPage::languagesAddedOrderedAndRemoved()
{
    FrameGlobalParameters frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    WidgetGestionLangues* languages = frame.page()->languages();
    ViewLanguages* view = languages->view();
    auto* add = languages->findChild<QPushButton*>(QStringLiteral("bt_add_lang"));
    auto* remove = languages->findChild<QPushButton*>(QStringLiteral("bt_remove_lang"));

    // English has storefront texts; German has none, which is said when it is added.
    {
        // Answers the boxes of this block only; the later ones are answered one at a time by
        // languagesAnswerNextBox.
        MessageBoxAnswer notices{QMessageBox::Ok};
        chooseCode<LangChooserDialog>(QStringLiteral("Engl"), QStringLiteral("en"));
        merchantClick(add, Qt::LeftButton);
        QCOMPARE(notices.count, 0);
        chooseCode<LangChooserDialog>(QStringLiteral("germ"), QStringLiteral("de"));
        merchantClick(add, Qt::LeftButton);
        // Comparing the whole list also proves that German brought exactly one notice. The
        // languages that have texts are named en then fr, which is not the shop's order, and
        // French is labelled from "fr", not from the stored "fr-fr".
        QCOMPARE(notices.texts,
                 QStringList{QStringLiteral("The storefront has no texts in %1: its pages and e-mails are written in "
                                            "%2, %3 only. Write them in Application messages before customers use the "
                                            "shop in this language.")
                                 .arg(LangChooserDialog::languageLabel(QStringLiteral("de")),
                                      LangChooserDialog::languageLabel(QStringLiteral("en")),
                                      LangChooserDialog::languageLabel(QStringLiteral("fr")))});
    }
    QCOMPARE(storedLanguageCodes(), (QStringList{QStringLiteral("fr-fr"), QStringLiteral("en"), QStringLiteral("de")}));
    auto* german = qobject_cast<LanguageWidgetItem*>(tileOf(view, QStringLiteral("de")));
    QVERIFY(german->text().startsWith(QStringLiteral("<b>Deutsch</b><br>")));
    // No name copied into the new languages: the products list shows it missing.
    QCOMPARE(productNames(mProduct), (QMap<QString, QString>{{QStringLiteral("fr-fr"), QStringLiteral("Chaise")}}));
    // The current language is global state: it is saved here, switched to German to read the list
    // cell, then put back so the following steps run in French again.
    const long long french = lang();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(german->document()->sqlId());
    QCOMPARE(productsListCell(mProduct, 1), FormProduct::labelNameMissing());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(french);
    QCOMPARE(productsListCell(mProduct, 1), QStringLiteral("Chaise"));

    // German first: the shop's default language.
    view->selectItem(german);
    // German is third, so it takes two moves: the first gives fr-fr, de, en and the second de,
    // fr-fr, en.
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(storedLanguageCodes(), (QStringList{QStringLiteral("de"), QStringLiteral("fr-fr"), QStringLiteral("en")}));

    // French goes after a question that says its texts go with it; No keeps it.
    view->selectItem(tileOf(view, QStringLiteral("fr-fr")));
    QString question;
    languagesAnswerNextBox(QMessageBox::No, &question);
    merchantClick(remove, Qt::LeftButton);
    // The count is 1 because the single product has a French name.
    QVERIFY2(question.contains(ViewLanguages::tr("%n product(s)", nullptr, 1)), qPrintable(question));
    QCOMPARE(storedLanguageCodes().size(), 3);
    languagesAnswerNextBox(QMessageBox::Yes, &question);
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(storedLanguageCodes(), (QStringList{QStringLiteral("de"), QStringLiteral("en")}));
    // French held the product's only name, so no name row is left, yet the product itself must
    // still load.
    QVERIFY(productNames(mProduct).isEmpty());
    QVERIFY(DocumentProduct(db(), -1).load(mProduct));

    // English goes too; German, the last one, never.
    view->selectItem(tileOf(view, QStringLiteral("en")));
    languagesAnswerNextBox(QMessageBox::Yes, &question);
    merchantClick(remove, Qt::LeftButton);
    view->selectItem(tileOf(view, QStringLiteral("de")));
    // Here the box is a refusal with an OK button, not a question; its text lands in the same
    // variable.
    languagesAnswerNextBox(QMessageBox::Ok, &question);
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(question, ViewLanguages::tr("Can't remove all langs !"));
    QCOMPARE(storedLanguageCodes(), QStringList{QStringLiteral("de")});
    QCOMPARE(view->count(), 1);

    // Closing makes the project edit in a language it has.
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    // The project was being edited in French, which is now gone, so closing must move it to the
    // first remaining language.
    QCOMPARE(lang(), Project::instance()->langIds().value(0));
}

// Removal deletes rows in several tables. Making one of those deletes fail shows that the rest is
// rolled back: the language, its tile and the Italian name must all survive.
void TstLanguagesPage::refusedRemovalRemovesNothing()
{
    FrameGlobalParameters frame;
    frame.show();
    ViewLanguages* view = frame.page()->languages()->view();
    {
        MessageBoxAnswer notices{QMessageBox::Ok};
        chooseCode<LangChooserDialog>(QStringLiteral("ital"), QStringLiteral("it"));
        merchantClick(frame.page()->languages()->findChild<QPushButton*>(QStringLiteral("bt_add_lang")), Qt::LeftButton);
        QCOMPARE(notices.count, 1);
    }
    // An Italian name of the product.
    QList<LangRecord> records;
    QVERIFY(LangManager(db()).getLangRecords(records));
    // Italian was added last, so the last record gives its id.
    DocumentProduct product(db(), records.last().idlang());
    QVERIFY(product.load(mProduct));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Sedia"));
    QVERIFY(product.saveAndMarkAsUpdated());

    // SQLite aborts any delete on product_loc while this trigger exists. The Italian name saved
    // above gives it a row to fire on; without one the removal would succeed.
    QVERIFY(sqlExec(QStringLiteral("CREATE TRIGGER refuse_loc BEFORE DELETE ON product_loc BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    view->selectItem(tileOf(view, QStringLiteral("it")));
    QString question;
    QString warning;
    languagesAnswerNextBox(QMessageBox::Yes, &question);
    // Second handler in line: the one armed just before takes the question, this one the warning
    // that follows the failed removal.
    onNextModal<QMessageBox>([&warning](QMessageBox* box) {
        warning = box->text();
        merchantClick(box->button(QMessageBox::Ok));
    });
    merchantClick(frame.page()->languages()->findChild<QPushButton*>(QStringLiteral("bt_remove_lang")), Qt::LeftButton);
    TM_TRY_VERIFY(!warning.isEmpty());
    // Dropped before the comparisons, so a mismatch there does not leave deletes refused for the
    // following slots.
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_loc")));
    QCOMPARE(storedLanguageCodes(), (QStringList{QStringLiteral("de"), QStringLiteral("it")}));
    QCOMPARE(productNames(mProduct).value(QStringLiteral("it")), QStringLiteral("Sedia"));
    QVERIFY(tileOf(view, QStringLiteral("it")));
}

void TstLanguagesPage::currencyChangedAndUsed()
{
    FrameGlobalParameters frame;
    frame.show();
    WidgetGestionDevises* currencies = frame.page()->currencies();
    QCOMPARE(currencies->display()->codeIso(), QStringLiteral("EUR"));
    QVERIFY(currencies->display()->text().startsWith(QStringLiteral("Euro : €")));
    // Asked first, saying that amounts keep their numbers; No changes nothing.
    const QString question = QStringLiteral("Change the shop's currency from EUR to CHF?\n\nNothing is converted: prices "
                                            "and promotion amounts keep their numbers (%1 becomes %2).")
                                 .arg(CurrencyUtils::formatPrice(75, QStringLiteral("EUR")),
                                      CurrencyUtils::formatPrice(75, QStringLiteral("CHF")));
    // A snapshot of the rows of the whole database, so that answering No is checked against every
    // table and not just the currency setting.
    const QString before = allDatabaseRows(db()).join(QLatin1Char('\n'));
    {
        MessageBoxAnswer answers{QMessageBox::No};
        chooseCode<CurrencyChooserDialog>(QStringLiteral("swiss"), QStringLiteral("CHF"));
        merchantClick(currencies->changeButton(), Qt::LeftButton);
        QCOMPARE(answers.texts, QStringList{question});
    }
    QCOMPARE(currencies->display()->codeIso(), QStringLiteral("EUR"));
    QCOMPARE(allDatabaseRows(db()).join(QLatin1Char('\n')), before);
    {
        // A new answer object for the second try, so its texts hold this question alone.
        MessageBoxAnswer answers{QMessageBox::Yes};
        chooseCode<CurrencyChooserDialog>(QStringLiteral("swiss"), QStringLiteral("CHF"));
        merchantClick(currencies->changeButton(), Qt::LeftButton);
        QCOMPARE(answers.texts, QStringList{question});
    }
    QCOMPARE(currencies->display()->codeIso(), QStringLiteral("CHF"));
    // Checked in three places: the widget, the stored parameters read by a new document, and the
    // default that product forms use.
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).currency(), QStringLiteral("CHF"));
    QCOMPARE(FormProduct::defaultCurrency(), QStringLiteral("CHF"));
    // This default outlives the slot, so it is put back; the shop itself stays in CHF, which is
    // where the next slot starts.
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TstLanguagesPage::chooserTakesOnlyWhatIsPicked_data()
{
    QTest::addColumn<bool>("currency");
    QTest::addColumn<QString>("filter");
    // The code of the row the merchant clicks before Return; "" for none.
    QTest::addColumn<QString>("clicked");
    // The code Return takes; "" when it takes none and the chooser stays open.
    QTest::addColumn<QString>("taken");
    // "en" leaves several languages shown and none is clicked, so Return must take nothing. Two
    // rows below, the same filter with a click on en must add it, which works because en was
    // removed by the first slot.
    QTest::newRow("languages, several shown") << false << "en" << "" << "";
    QTest::newRow("languages, one shown") << false << "armenian" << "" << "hy";
    QTest::newRow("languages, one clicked") << false << "en" << "en" << "en";
    QTest::newRow("currencies, several shown") << true << "dollar" << "" << "";
    QTest::newRow("currencies, one shown") << true << "japanese" << "" << "JPY";
    QTest::newRow("currencies, one clicked") << true << "dollar" << "USD" << "USD";
}

// Typing a filter in a chooser and pressing Return takes the row the merchant clicked, or the
// only one shown; with several shown and none clicked it takes nothing and the chooser stays.
void TstLanguagesPage::chooserTakesOnlyWhatIsPicked()
{
    QFETCH(bool, currency);
    QFETCH(QString, filter);
    QFETCH(QString, clicked);
    QFETCH(QString, taken);
    FrameGlobalParameters frame;
    frame.show();
    // merchantType and merchantKey name no target widget, so the focus decides where the keys go;
    // the window must be active, not merely shown.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // Read again for each data row, because earlier rows have already added a language or changed
    // the currency.
    const QStringList languages = storedLanguageCodes();
    const QString shopCurrency = DocumentGlobalShopParameters(db(), -1).currency();
    // The currency's question answered Yes; the storefront's notice on a language closed.
    MessageBoxAnswer answers{QMessageBox::Yes};
    bool stayedOpen = false;
    bool missed = false;
    // Armed on CodeChooserDialog so that one handler serves both the language and the currency
    // chooser.
    onNextModal<CodeChooserDialog>(
        [&](CodeChooserDialog* chooser) {
            // Closed when the checks end, also on a failed one: a failure never hangs the test.
            struct Closer
            {
                CodeChooserDialog* dialog;
                ~Closer()
                {
                    // A failed QVERIFY returns from the lambda at once, so the closing sits in a
                    // destructor, which runs on every way out. The test on visibility leaves alone
                    // a chooser that Return has already closed.
                    if (dialog->isVisible())
                        dialog->reject();
                }
            } closer{chooser};
            // It opens with its filter in focus: the merchant types straight away.
            QVERIFY(QTest::qWaitForWindowActive(chooser));
            TM_TRY_VERIFY(QApplication::focusWidget() == chooser->filterEdit());
            merchantType(filter);
            QListWidget* list = chooser->list();
            // With no code to click the loop does not run at all, and Return acts on the filter
            // alone.
            for (int row = 0; !clicked.isEmpty() && row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                if (!item->isHidden() && item->data(Qt::UserRole).toString() == clicked) {
                    // visualItemRect is relative to the viewport, so the row is scrolled into view
                    // first; otherwise the click could fall outside it.
                    list->scrollToItem(item);
                    merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
                }
            }
            merchantKey(Qt::Key_Return);
            // Noted before Escape, which closes a chooser that took nothing and would hide the
            // difference.
            stayedOpen = chooser->isVisible();
            if (stayedOpen)
                merchantKey(Qt::Key_Escape);
        },
        &missed);
    // The cast gives both branches of the conditional the same pointer type.
    merchantClick(currency ? static_cast<QWidget*>(frame.page()->currencies()->changeButton())
                           : frame.page()->languages()->findChild<QPushButton*>(QStringLiteral("bt_add_lang")),
                  Qt::LeftButton);
    // Checked first because stayedOpen starts as false, which is also the value expected when a
    // row is taken.
    QVERIFY(!missed);
    QCOMPARE(stayedOpen, taken.isEmpty());
    if (currency) {
        QCOMPARE(DocumentGlobalShopParameters(db(), -1).currency(), taken.isEmpty() ? shopCurrency : taken);
        // The question is asked only once a currency has been taken, so a chooser that stayed open
        // must bring no box.
        QCOMPARE(answers.count, taken.isEmpty() ? 0 : 1);
        FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    } else {
        // A language taken goes to the end: de, it becomes de, it, hy after the "armenian" row,
        // and the "en" row then adds en after hy.
        QCOMPARE(storedLanguageCodes(), taken.isEmpty() ? languages : languages + QStringList{taken});
    }
}

TM_REGISTER_TEST(TstLanguagesPage);
#include "tst_languages_page.moc"
