// The shop internet address dialog: how it splits the address it shows, how it rebuilds the one
// typed, and what it gives the project.
#include "TestRegistry.h"
#include "TestShop.h"

#include "EditionShopBaseUrlDialog.h"
#include "NexaDBInformation.h"
#include "ProjectShop.h"
#include "WebServiceSettings.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TstShopAddressDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // per row, with init() and cleanup() around each row.
    void normalisation_data();
    void normalisation();
    void shownAddress_data();
    void shownAddress();
    void unchangedAddressIsRejected();
    void unusableAddressKeepsTheDialogOpen();
    void installedShopKeepsTheNewAddress();

private:
    // Runs `dialog`, types `host` with `scheme` chosen and presses OK; answers any message box.
    int run(EditionShopBaseUrlDialog& dialog, const QString& scheme, const QString& host, bool* warned = nullptr);

    std::unique_ptr<QTemporaryDir> mDir;
};

void TstShopAddressDialog::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    QVERIFY(openTestShop(mDir->path()));
}

void TstShopAddressDialog::cleanupTestCase()
{
    // The project is closed before its folder is deleted, since its files lie in there.
    ProjectShop::instance()->closeProject();
    mDir.reset();
}

// Every test leaves no row pointing at a missing row.
void TstShopAddressDialog::cleanup()
{
    verifyNoDanglingRows();
}

void TstShopAddressDialog::init()
{
    ProjectShop::instance()->setWebServiceSettings(WebServiceSettings(QStringLiteral("https://old.example.com/"), QStringLiteral("w1")));
}

int TstShopAddressDialog::run(EditionShopBaseUrlDialog& dialog, const QString& scheme, const QString& host, bool* warned)
{
    // The widgets are found by object name, so renaming one in the dialog makes run() return -1, a
    // value that no test expects.
    auto* schemes = dialog.findChild<QComboBox*>(QStringLiteral("cb_edit_scheme"));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit_host"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!schemes || !edit || !buttons)
        return -1;
    schemes->setCurrentIndex(schemes->findData(scheme));
    edit->setText(host);
    // exec() blocks until the dialog closes, so the click is queued beforehand and fires once the
    // event loop runs. With the dialog as context, a timer still pending when the dialog is
    // destroyed never runs its lambda, which matters because the lambdas hold references to it.
    QTimer::singleShot(0, &dialog, [&dialog, buttons, warned] {
        // A warning box answered, then the dialog, still open, is cancelled.
        QTimer::singleShot(50, &dialog, [&dialog, warned] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    if (warned)
                        *warned = true;
                    merchantClick(box->buttons().value(0));
                }
            }
            // The second wait lets the OK handler finish after the box closes. A dialog still
            // visible by then has refused the address, and done(-2) ends exec() with a code
            // distinct from Rejected (0) and Accepted (1).
            QTimer::singleShot(50, &dialog, [&dialog] {
                if (dialog.isVisible())
                    dialog.done(-2);
            });
        });
        // If OK opens a modal message box, this click does not return until the box is answered,
        // so the timer that answers it has to be armed first.
        merchantClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    return dialog.exec();
}

void TstShopAddressDialog::normalisation_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https host") << "https" << "shop.example.com" << "https://shop.example.com/";
    QTest::newRow("http host, final / added") << "http" << "shop.example.com" << "http://shop.example.com/";
    QTest::newRow("folder") << "https" << "shop.example.com/boutique" << "https://shop.example.com/boutique/";
    QTest::newRow("folder with final /") << "https" << "shop.example.com/boutique/" << "https://shop.example.com/boutique/";
    // Runs of slashes shrink to one inside the path and the final / is added:
    // shop.example.com//boutique//a becomes shop.example.com/boutique/a/.
    QTest::newRow("doubled slashes reduced") << "https" << "shop.example.com//boutique//a" << "https://shop.example.com/boutique/a/";
    QTest::newRow("blanks simplified") << "http" << "  shop.example.com/a  " << "http://shop.example.com/a/";
    QTest::newRow("https leading / dropped") << "https" << "/shop.example.com/a" << "https://shop.example.com/a/";
    QTest::newRow("http leading / dropped") << "http" << "/shop.example.com/a" << "http://shop.example.com/a/";
    QTest::newRow("http leading / without folder") << "http" << "/shop.example.com" << "http://shop.example.com/";
    QTest::newRow("port kept") << "http" << "127.0.0.1:8080/shop" << "http://127.0.0.1:8080/shop/";
}

void TstShopAddressDialog::normalisation()
{
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(EditionShopBaseUrlDialog::normalizedAddress(scheme, host), expected);

    // Through the dialog, the project takes it at once.
    EditionShopBaseUrlDialog dialog(nullptr, QStringLiteral("https://old.example.com/"), QString());
    // The dialog starts on old.example.com, which no row normalises to; a row giving that same
    // address would be rejected as unchanged.
    QCOMPARE(run(dialog, scheme, host), int(QDialog::Accepted));
    QCOMPARE(dialog.shopAddress(), expected);
    QCOMPARE(ProjectShop::instance()->activeWebAppUrl(), expected);
    QCOMPARE(ProjectShop::instance()->webServiceSettings().connexionId(), QStringLiteral("w1"));
}

void TstShopAddressDialog::shownAddress_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::newRow("current") << "http://a.example.com/x/" << "https://b.example.com/" << "http" << "a.example.com/x/";
    QTest::newRow("empty current: default") << "" << "https://b.example.com/" << "https" << "b.example.com/";
    QTest::newRow("unknown scheme") << "ftp://c.example.com/" << "" << "https" << "c.example.com/";
    QTest::newRow("no scheme") << "c.example.com/" << "" << "https" << "example.com/";
}

void TstShopAddressDialog::shownAddress()
{
    QFETCH(QString, current);
    QFETCH(QString, fallback);
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    EditionShopBaseUrlDialog dialog(nullptr, current, fallback);
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cb_edit_scheme"))->currentData().toString(), scheme);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edit_host"))->text(), host);
    QCOMPARE(dialog.shopAddress(), current.isEmpty() ? fallback : current);
}

void TstShopAddressDialog::unchangedAddressIsRejected()
{
    // The project holds another address than the dialog, so that a write on OK would show: the
    // active address would turn from other.example.com into shop.example.com/a/.
    ProjectShop::instance()->setWebServiceSettings(WebServiceSettings(QStringLiteral("https://other.example.com/"), QStringLiteral("w1")));
    EditionShopBaseUrlDialog dialog(nullptr, QStringLiteral("https://shop.example.com/a/"), QString());
    QCOMPARE(run(dialog, QStringLiteral("https"), QStringLiteral("shop.example.com//a")), int(QDialog::Rejected));
    QCOMPARE(dialog.shopAddress(), QStringLiteral("https://shop.example.com/a/"));
    QCOMPARE(ProjectShop::instance()->activeWebAppUrl(), QStringLiteral("https://other.example.com/"));
}

void TstShopAddressDialog::unusableAddressKeepsTheDialogOpen()
{
    for (const QString& host : {QStringLiteral("shop.example.com/a b"), QStringLiteral("shop.example.com/?x=1"), QStringLiteral("   ")}) {
        EditionShopBaseUrlDialog dialog(nullptr, QStringLiteral("https://shop.example.com/"), QString());
        bool warned = false;
        QCOMPARE(run(dialog, QStringLiteral("https"), host, &warned), -2);
        // A host of blanks alone keeps the dialog open without a message box; the inner blank and
        // the query raise one.
        QCOMPARE(warned, !host.trimmed().isEmpty());
        QCOMPARE(ProjectShop::instance()->activeWebAppUrl(), QStringLiteral("https://old.example.com/"));
    }
}

void TstShopAddressDialog::installedShopKeepsTheNewAddress()
{
    NexaDBInformation information;
    information.setConnexionId(QStringLiteral("w1"));
    information.setShopUrl(QStringLiteral("https://old.example.com/"));
    information.setInstalled(true);
    Errorable error;
    QVERIFY2(ProjectShop::instance()->setNexaDBInformation(information, &error), qPrintable(error.errorMessages()));

    EditionShopBaseUrlDialog dialog(nullptr, QString(), ProjectShop::instance()->activeWebAppUrl());
    QCOMPARE(run(dialog, QStringLiteral("https"), QStringLiteral("new.example.com/shop")), int(QDialog::Accepted));
    QCOMPARE(ProjectShop::instance()->activeWebAppUrl(), QStringLiteral("https://new.example.com/shop/"));
    // Kept in the project: a reload finds it.
    ProjectShop::instance()->loadNexaDBInformation();
    QCOMPARE(ProjectShop::instance()->activeWebAppUrl(), QStringLiteral("https://new.example.com/shop/"));
    // The installed shop keeps its identity: a new address neither changes the connexion id nor
    // ends the cloud connection.
    QCOMPARE(ProjectShop::instance()->nexaDBInformation().connexionId(), QStringLiteral("w1"));
    QVERIFY(ProjectShop::instance()->isConnectedToCloud());

    // init() resets the web service settings but not this record, so it is removed and the project
    // reloaded, or the installed state would outlast this test.
    QVERIFY(NexaDBInformation::remove(ProjectShop::instance()->currentProjectDir(), &error));
    ProjectShop::instance()->loadNexaDBInformation();
}

TM_REGISTER_TEST(TstShopAddressDialog);
#include "tst_shop_address_dialog.moc"
