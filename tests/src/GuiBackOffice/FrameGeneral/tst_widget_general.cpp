// The general settings page's shop address and test e-mail, on a new shop project.
#include "TestRegistry.h"
#include "TestShop.h"

#include "DocumentGlobalShopParameters.h"
#include "EditionShopBaseUrlDialog.h"
#include "EmailTesterDialog.h"
#include "ModalWidgets.h"
#include "NexaDBInformation.h"
#include "ProjectShop.h"
#include "WidgetGeneral.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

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

private:
    void install();

    std::unique_ptr<QTemporaryDir> mDir;
};

void TstWidgetGeneral::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    QVERIFY(openTestShop(mDir->path()));
}

void TstWidgetGeneral::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

void TstWidgetGeneral::cleanup()
{
    verifyNoDanglingRows();
    Errorable error;
    NexaDBInformation::remove(ProjectShop::instance()->currentProjectDir(), &error);
    ProjectShop::instance()->loadNexaDBInformation();
}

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
        dialogOpened = shownModal<EmailTesterDialog>() != nullptr;
        merchantClick(box->button(QMessageBox::Ok));
    });
    merchantClick(page.findChild<QToolButton*>(QStringLiteral("bt_test_email")));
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
    const DocumentGlobalShopParameters stored(ProjectShop::instance()->activeLocalDB(), -1);
    QCOMPARE(stored.shopCustomUrl(), QStringLiteral("https://new.example.com/shop/"));
    QCOMPARE(stored.contactEmail(), QStringLiteral("boss@example.test"));
}

TM_REGISTER_TEST(TstWidgetGeneral);
#include "tst_widget_general.moc"
