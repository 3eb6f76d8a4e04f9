// The install and join wizards driven like a merchant would (wallet choice, password, the plain
// http question) against a shop host of its own (FTP, Apache with mod_php, MariaDB on
// 127.0.0.1), then what the installed shop answers: signed requests and refused ones, the pause,
// a join from another copy of the project, wrong passwords, the detach question.
#include "ConditionWait.h"
#include "DemoShopOnHost.h"
#include "MissingPart.h"
#include "MariaDbServer.h"
#include "ShopServerFixture.h"
#include "ModalWidgets.h"
#include "QuestionReplies.h"
#include "ShopProjectServer.h"
#include "TestMain.h"

#include "ApiUpdater.h"
#include "ApplicationMenuNexadbUtils.h"
#include "AuthenticationWidget.h"
#include "AuthenticationCacheManager.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "DocumentGlobalShopParameters.h"
#include "FileUtils.h"
#include "HTTPCurl.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "MarketDatabaseModel.h"
#include "NexaDBInformation.h"
#include "PauseWidget.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "ChangeLogWriter.h"
#include "StockDataRecord.h"
#include "ServerPasswordProvider.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "SystemTables.h"
#include "TestFiles.h"
#include "WebServiceRequest.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"
#include "LocalRows.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageAuthenticationCode>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

const QString WIZARD_ADMIN_PASSWORD = QStringLiteral("Wizard-Admin-81");
// A wait for the servers' work, not a speed target.
const int WORK_WAIT_MSEC = 300000;

void answerNextQuestion(QMessageBox::StandardButton answer, QString* asked = nullptr)
{
    onNextModal<QMessageBox>([answer, asked](QMessageBox* box) {
        if (asked)
            *asked = box->text();
        merchantClick(box->button(answer), Qt::LeftButton);
    });
}

// Chooses the wallet's connection `id` through the wizard's button and the wallet dialog.
void chooseConnexion(WizardServerDialog& wizard, const QString& id)
{
    bool missed = false;
    onNextModal<ConnexionWalletDialog>([id](ConnexionWalletDialog* wallet) {
        auto* list = wallet->findChild<QListWidget*>(QStringLiteral("connexions"));
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == id)
                list->item(i)->setSelected(true);
        }
        merchantClick(wallet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }, &missed);
    merchantClick(wizard.buttonChooseConnexion(), Qt::LeftButton);
    QVERIFY(!missed);
}

// Types the password (twice when asked), answers the plain http question and waits for the end.
void typePasswordAndRun(WizardServerDialog& wizard, const QString& password)
{
    QCOMPARE(wizard.currentIndex(), int(WizardServerDialog::SLIDE_PASSWORD));
    wizard.passwordEdit()->clear();
    QTest::keyClicks(wizard.passwordEdit(), password);
    if (wizard.passwordConfirmEdit()) {
        wizard.passwordConfirmEdit()->clear();
        QTest::keyClicks(wizard.passwordConfirmEdit(), password);
    }
    QVERIFY(wizard.buttonNext()->isEnabled());
    QString asked;
    answerNextQuestion(QMessageBox::Yes, &asked);
    merchantClick(wizard.buttonNext(), Qt::LeftButton);
    QVERIFY2(asked.contains("without encryption"), qPrintable(asked));
    QTRY_VERIFY_WITH_TIMEOUT(wizard.currentIndex() >= WizardServerDialog::SLIDE_FINISH, WORK_WAIT_MSEC);
}

struct Reply
{
    int status = 0;
    int code = -1;
};

// A POST to the web service with `headers`, as a client of our own making would send it.
Reply rawPost(const QString& endpoint, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    HTTPCurl http;
    for (const auto& header : headers)
        http.setHeader(header.first, header.second);
    QByteArray answer;
    http.postData(endpoint, body, answer);
    return {http.HTTPResponseCode(), QJsonDocument::fromJson(answer).object().value("code").toInt(-1)};
}

QList<QPair<QByteArray, QByteArray>> signedHeaders(const AuthenticationCacheManager::Session& session, qint64 timestamp,
                                                   const QByteArray& nonce, const QByteArray& body)
{
    const QByteArray time = QByteArray::number(timestamp);
    const QByteArray signature =
        QMessageAuthenticationCode::hash(time + '\n' + nonce + '\n' + body, session.key, QCryptographicHash::Sha256).toHex();
    return {{"X-Nxdb-Session", session.id.toLatin1()}, {"X-Nxdb-Timestamp", time}, {"X-Nxdb-Nonce", nonce},
            {"X-Nxdb-Signature", signature}};
}

} // namespace

class TestServerWizards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef TM_DEMO_PROJECTS_DIR
        TM_MISSING("the build makes no demo projects");
#else
        TM_VERIFY_ON_HOST(openDemoShopForServerWizards(mServers, mDir));
        QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), mDir.filePath("copy")));
        QString why;
        QVERIFY2(mServers.makeShop("wizshop", "wizshop", &mConnexion, &why), qPrintable(why));
        mConnexion.setName("Wizard shop");
        ConnexionWalletManager wallet;
        QVERIFY2(wallet.save(mConnexion), qPrintable(wallet.errorString()));
#endif
    }

    void cleanupTestCase()
    {
        AuthenticationCacheManager().removeCache();
        ProjectShop::instance()->closeProject();
        mServers.stop();
    }

    // Every test leaves no row pointing at a missing row.
    void cleanup() { verifyNoDanglingRows(); }

    // The wallet's Test runs the server test off the GUI thread and shows what it found.
    void walletTestButton_data()
    {
        QTest::addColumn<QString>("ftpPassword");
        QTest::addColumn<QString>("result");
        QTest::newRow("works") << QString() << "The connection works (PHP 8.";
        QTest::newRow("wrong FTP password") << "wrong" << "The test failed:";
    }
    void walletTestButton()
    {
        QFETCH(QString, ftpPassword);
        QFETCH(QString, result);
        ServerSettings settings = mConnexion;
        settings.setConnexionId(QString());
        if (!ftpPassword.isEmpty())
            settings.setFtpPassword(ftpPassword);
        ConnexionWalletManager wallet;
        QVERIFY(wallet.save(settings));
        ConnexionWalletDialog dialog(nullptr, ConnexionWalletDialog::ModeManage);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("connexions"));
        auto* test = dialog.findChild<QPushButton*>(QStringLiteral("test"));
        QVERIFY(!test->isEnabled());
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == settings.connexionId())
                merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        }
        merchantClick(test, Qt::LeftButton);
        QVERIFY(dialog.isTesting());
        QVERIFY(!test->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isTesting(), WORK_WAIT_MSEC);
        QVERIFY2(dialog.testResult().startsWith(result), qPrintable(dialog.testResult()));
        QVERIFY(test->isEnabled());
        QVERIFY(wallet.remove(settings.connexionId()));
    }

    // The demo project installed through the wizard's own widgets, its data sent by its last
    // step; its admin password then sits
    // with the connection in the wallet, where the application's provider finds it. Each thing
    // is asked once: the dashboard's pause switch, which asks the shop its state as soon as the
    // project is installed, does not have the password asked again, and the plain http warning
    // comes once.
    void installThroughWizard()
    {
        ProjectShop* project = ProjectShop::instance();
        PauseWidget pauseSwitch;
        int passwordAsked = 0;
        QStringList questions;
        QTimer prompts;
        connect(&prompts, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* asked = qobject_cast<AuthenticationWidget*>(widget); asked && asked->isVisible()) {
                    ++passwordAsked;
                    asked->reject();
                }
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && !box->property("counted").toBool()) {
                    box->setProperty("counted", true);
                    questions << box->text();
                }
            }
        });
        prompts.start(5);
        WizardInstallDialog wizard(nullptr, project);
        QCOMPARE(wizard.windowTitle(), WizardInstallDialog::customSettings().mTitle);
        wizard.show();
        QCOMPARE(wizard.currentIndex(), int(WizardServerDialog::SLIDE_CONNEXION));
        QVERIFY(!wizard.buttonNext()->isEnabled());
        chooseConnexion(wizard, mConnexion.connexionId());
        QCOMPARE(wizard.connexion().ftpPassword(), mConnexion.ftpPassword());
        merchantClick(wizard.buttonNext(), Qt::LeftButton);

        // A short password, or two that differ, go no further.
        QTest::keyClicks(wizard.passwordEdit(), "short");
        QTest::keyClicks(wizard.passwordConfirmEdit(), "short");
        QVERIFY(!wizard.buttonNext()->isEnabled());
        wizard.passwordEdit()->setText(WIZARD_ADMIN_PASSWORD);
        wizard.passwordConfirmEdit()->setText(WIZARD_ADMIN_PASSWORD + "x");
        QVERIFY(!wizard.buttonNext()->isEnabled());
        // Refusing to send the password over http stays on the slide.
        wizard.passwordConfirmEdit()->setText(WIZARD_ADMIN_PASSWORD);
        answerNextQuestion(QMessageBox::No);
        merchantClick(wizard.buttonNext(), Qt::LeftButton);
        QCOMPARE(wizard.currentIndex(), int(WizardServerDialog::SLIDE_PASSWORD));

        TM_TRY_VERIFY(!questions.isEmpty());
        questions.clear();
        typePasswordAndRun(wizard, WIZARD_ADMIN_PASSWORD);
        QVERIFY2(wizard.currentIndex() == WizardServerDialog::SLIDE_FINISH,
                 qPrintable(wizard.errorSlide()->errorString() + "\n" + mServers.apacheLog()));
        QVERIFY(wizard.succeeded());
        QVERIFY(wizard.finishSlide()->text().contains(mConnexion.publicFullAdress()));
        QVERIFY(wizard.dataSend() == WizardInstallDialog::DataSend::Sent);
        QVERIFY2(wizard.finishSlide()->text().contains("holds the project's data"), qPrintable(wizard.finishSlide()->text()));
        // Its last step sent the project's data: the storefront lists its online products.
        QString why;
        const QStringList storefront = storefrontProductNames(mConnexion.publicFullAdress(), &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(storefront.size() >= 12);
        QCOMPARE(storefront, onlineProductNames());
        QVERIFY(project->isConnectedToCloud());
        QCOMPARE(project->webServiceSettings().connexionId(), mConnexion.connexionId());
        ServerSettings saved;
        QVERIFY(ConnexionWalletManager().load(mConnexion.connexionId(), saved));
        QCOMPARE(saved.adminPassword(), WIZARD_ADMIN_PASSWORD);
        QCOMPARE(ShopServerFixture::httpStatus(mConnexion.publicFullAdress() + "shop_index.php"), 200);
        wizard.close();
        // The switch got the shop's state with the install's session.
        TM_TRY_COMPARE(int(pauseSwitch.state()), int(PauseWidget::STATE_ACTIVE));
        QCOMPARE(passwordAsked, 0);
        QCOMPARE(questions.filter("without encryption").size(), 1);
    }

    // Signed with the session the provider's password opened: answered. Without a signature,
    // too old, or sent a second time: the authentication error.
    void signedRequestsOnly()
    {
        const WebServiceSettings settings = ProjectShop::instance()->webServiceSettings();
        QVERIFY(!settings.isEmpty());
        AuthenticationCacheManager().removeCache();
        WebServiceRequest request(settings);
        QVERIFY2(request.exec("Updater", "state", "{}"), qPrintable(request.errorMessage()));
        QVERIFY(request.response().contains("paused"));

        const QString endpoint = WebServiceRequest::endpoint(settings, WebServiceRequest::DEFAULT_INDEX_FILE);
        AuthenticationCacheManager::Session session;
        QVERIFY(AuthenticationCacheManager().session(endpoint, session));
        const QByteArray body = R"({"class":"Updater","action":"state","parameters":{}})";
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(rawPost(endpoint, body, {}).code, int(ServerErrorCode::ERROR_AUTHENTICATION));
        QCOMPARE(rawPost(endpoint, body, signedHeaders(session, now - 3600, "stale-nonce-0123456789", body)).code,
                 int(ServerErrorCode::ERROR_AUTHENTICATION));
        const auto headers = signedHeaders(session, now, "replayed-nonce-0123456789", body);
        QCOMPARE(rawPost(endpoint, body, headers).code, 0);
        QCOMPARE(rawPost(endpoint, body, headers).code, int(ServerErrorCode::ERROR_AUTHENTICATION));
        // The signed body can't be changed either.
        const QByteArray other = R"({"class":"Updater","action":"pause","parameters":{}})";
        QCOMPARE(rawPost(endpoint, other, signedHeaders(session, now, "changed-nonce-0123456789", body)).code,
                 int(ServerErrorCode::ERROR_AUTHENTICATION));
    }

    // The pause shows in what the storefront answers through Apache, and reads back.
    void pauseAndUnpause()
    {
        const QString shop = mConnexion.publicFullAdress() + "shop_index.php";
        ApiUpdater updater(ProjectShop::instance()->webServiceSettings());
        bool paused = true;
        QVERIFY2(updater.pauseServer(), qPrintable(updater.errorMessage()));
        QCOMPARE(ShopServerFixture::httpStatus(shop), 503);
        QVERIFY(updater.chekingServerIsPaused(paused));
        QVERIFY(paused);
        QVERIFY2(updater.unpauseServer(), qPrintable(updater.errorMessage()));
        QCOMPARE(ShopServerFixture::httpStatus(shop), 200);
        QVERIFY(updater.chekingServerIsPaused(paused));
        QVERIFY(!paused);
    }

    // A connected project: each wizard asks the detach question first; No leaves all as it was.
    void wizardsAskDetachFirst()
    {
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->isConnectedToCloud());
        QString asked;
        answerNextQuestion(QMessageBox::No, &asked);
        WizardInstallDialog install(nullptr, project);
        QCOMPARE(install.exec(), int(QDialog::Rejected));
        QCOMPARE(asked, WizardInstallDialog::customSettings().mQuestionDetach);
        answerNextQuestion(QMessageBox::No, &asked);
        WizardJoinDialog join(nullptr, project);
        QCOMPARE(join.exec(), int(QDialog::Rejected));
        QCOMPARE(asked, WizardJoinDialog::customSettings().mQuestionDetach);
        QVERIFY(project->isConnectedToCloud());
    }

    // A project moved to another shop fills it. Installed and synchronised on the first host, a
    // few products changed and left waiting, then installed through the wizard (the detach
    // question answered Yes) on a new host, or on that host again once its database was emptied,
    // or by the library alone on a third host (not detached first): the new shop holds every row
    // of the project at the version the desktop holds, the waiting changes included, its
    // storefront lists the online products, a further synchronisation sends nothing, and the
    // first host is left as it was.
    void moveToAnotherShop_data()
    {
        QTest::addColumn<QString>("shop");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<bool>("throughWizard");
        QTest::newRow("new host") << "moveshop" << false << true;
        QTest::newRow("same host, its database emptied") << "moveshop" << true << true;
        QTest::newRow("by the library, not detached") << "libshop" << false << false;
    }
    void moveToAnotherShop()
    {
        QFETCH(QString, shop);
        QFETCH(bool, emptied);
        QFETCH(bool, throughWizard);
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->isConnectedToCloud());
        const QStringList firstHost = shopRows("wizshop");
        QVERIFY(firstHost.size() > 100);
        QStringList names;
        int stock = 0;
        changeProductsLeftWaiting(QTest::currentDataTag(), names, stock);
        QVERIFY(pendingRows() >= 4);
        if (emptied) {
            emptyShopDatabase(shop);
        } else {
            QString why;
            QVERIFY2(mServers.makeShop(shop, shop, &mShops[shop], &why), qPrintable(why));
            QVERIFY(ConnexionWalletManager().save(mShops[shop]));
        }
        const ServerSettings target = mShops.value(shop);

        if (throughWizard) {
            const QString finish = runWizardDetachingFirst<WizardInstallDialog>(target.connexionId());
            QVERIFY2(finish.contains("holds the project's data"), qPrintable(finish + "\n" + mServers.apacheLog()));
        } else {
            ServerInstallOperation install(target, project, WIZARD_ADMIN_PASSWORD);
            QVERIFY2(install.run(), qPrintable(install.errorMessage() + "\n" + mServers.apacheLog()));
            // The admin password joins the connection, as the wizard keeps it.
            mShops[shop].setAdminPassword(WIZARD_ADMIN_PASSWORD);
            QVERIFY(ConnexionWalletManager().save(mShops[shop]));
            QVERIFY(install.startedAfresh());
            QVERIFY(pendingRows() > 100);
            QString why;
            QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
        }
        QCOMPARE(project->activeWebAppUrl(), target.publicFullAdress());
        QCOMPARE(pendingRows(), 0LL);
        verifyShopHoldsProject(shop);
        const QStringList shopNames = mServers.database().rows("SELECT vc_128_loc_name FROM shop_product_loc", shop);
        for (const QString& name : qAsConst(names))
            QVERIFY2(shopNames.contains(name), qPrintable(name));
        QCOMPARE(mServers.database().rows("SELECT s.int_stock_physical FROM shop_stock_prod s JOIN shop_product p ON "
                                          "p.sqlid_reserved_id = s.sqlid_fk_product_id WHERE p.vc_64_reserved_unid = '"
                                              + mStockUnid + "'", shop),
                 QStringList{QString::number(stock)});
        QString why;
        const QStringList storefront = storefrontProductNames(target.publicFullAdress(), &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(storefront.size() >= 12);
        QCOMPARE(storefront, onlineProductNames());
        SqlSynchronizer further(project->activeLocalDB(), SqlSynchronizer::CONTEXT_WORKER_THREAD, project->webServiceSettings(),
                                SyncOptions(), QString());
        SynchroDataInfos infos;
        QVERIFY2(further.receiveDatas(&infos) && further.sendDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(further.sentRows(), 0);
        QCOMPARE(shopRows("wizshop"), firstHost);
    }

    // Repair sends no data: its message counts the rows that wait, which the shop does not hold
    // until the next synchronisation. On a shop whose database was emptied, it says the shop held
    // none of the project's data, and the whole project waits.
    void repairTellsWhatWaits_data()
    {
        QTest::addColumn<bool>("emptied");
        QTest::newRow("rows waiting") << false;
        QTest::newRow("database emptied") << true;
    }
    void repairTellsWhatWaits()
    {
        QFETCH(bool, emptied);
        const QString shop = QStringLiteral("libshop");
        ProjectShop* project = ProjectShop::instance();
        QCOMPARE(project->activeWebAppUrl(), mShops.value(shop).publicFullAdress());
        QStringList names;
        int stock = 0;
        if (emptied)
            emptyShopDatabase(shop);
        else
            changeProductsLeftWaiting(QTest::currentDataTag(), names, stock);
        QString told;
        bool missed = false;
        onNextModal<QMessageBox>([&told](QMessageBox* box) {
            told = box->text();
            merchantClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }, &missed);
        ApplicationMenuNexadbUtils::repairSystemFiles(nullptr, project);
        QVERIFY(!missed);
        const long long waiting = pendingRows();
        QVERIFY2(told.contains("system files are repaired") && told.contains(QString::number(waiting) + " row"), qPrintable(told));
        QCOMPARE(told.contains("held none of the project's data"), emptied);
        if (emptied) {
            QVERIFY(waiting > 100);
            QCOMPARE(mServers.database().rows("SELECT COUNT(*) FROM shop_product", shop), QStringList{"0"});
        } else {
            QVERIFY(waiting >= 4);
            const QStringList shopNames = mServers.database().rows("SELECT vc_128_loc_name FROM shop_product_loc", shop);
            for (const QString& name : qAsConst(names))
                QVERIFY2(!shopNames.contains(name), qPrintable(name));
        }
        // The next synchronisation sends them.
        QString why;
        QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
        QCOMPARE(pendingRows(), 0LL);
        verifyShopHoldsProject(shop);
    }

    // The join wizard on a connected project, its detach question answered Yes. Joining the
    // shop it is connected to joins it again: the project stays connected and its waiting
    // changes reach the shop. Joining another shop leaves nothing of the former one behind: the
    // project then holds the new shop's rows at its versions, a synchronisation sends nothing,
    // and the former shop is left as it was.
    void joinFromConnectedProject_data()
    {
        QTest::addColumn<QString>("shop");
        QTest::newRow("its own shop") << "libshop";
        QTest::newRow("another shop") << "wizshop";
    }
    void joinFromConnectedProject()
    {
        QFETCH(QString, shop);
        ProjectShop* project = ProjectShop::instance();
        const QString former = QStringLiteral("libshop");
        QCOMPARE(project->activeWebAppUrl(), mShops.value(former).publicFullAdress());
        const bool own = shop == former;
        const QStringList formerRows = shopRows(former);
        QStringList names;
        int stock = 0;
        changeProductsLeftWaiting(QTest::currentDataTag(), names, stock);
        const QString id = own ? mShops.value(former).connexionId() : mConnexion.connexionId();
        const QString finish = runWizardDetachingFirst<WizardJoinDialog>(id);
        QVERIFY2(finish.contains("holds the shop's data"), qPrintable(finish));
        QCOMPARE(project->nexaDBInformation().connexionId(), id);
        QCOMPARE(pendingRows(), 0LL);
        verifyShopHoldsProject(shop);
        const QStringList shopNames = mServers.database().rows("SELECT vc_128_loc_name FROM shop_product_loc", shop);
        for (const QString& name : qAsConst(names))
            QCOMPARE(shopNames.contains(name), own);
        SqlSynchronizer further(project->activeLocalDB(), SqlSynchronizer::CONTEXT_WORKER_THREAD, project->webServiceSettings(),
                                SyncOptions(), QString());
        SynchroDataInfos infos;
        QVERIFY2(further.receiveDatas(&infos) && further.sendDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(further.sentRows(), 0);
        if (!own)
            QCOMPARE(shopRows(former), formerRows);
    }

    // A row the new shop refuses (a name longer than its column, stored by an older version of
    // the program): the wizard's last page does not say the shop holds the project's data, but
    // counts what is not on it and says why, and the synchronisation tile counts it as waiting.
    void finishCountsWhatWaits()
    {
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->isConnectedToCloud());
        const LocalSqlDatabase* db = project->activeLocalDB();
        const QString product = localRows(db, "SELECT MAX(sqlid_reserved_id) FROM product").value(0);
        QSqlQuery legacy(db->database());
        QVERIFY(legacy.exec(QStringLiteral("UPDATE product_loc SET vc_128_loc_name = '%1' WHERE sqlid_fk_product_id = %2")
                                .arg(QString("Too long a name ").repeated(10), product)));
        const NetSqlTable* texts = db->base_modele()->getNsTableLocalized(QStringLiteral("product"));
        NetSqlRecord row(texts, db);
        QVERIFY(row.load(localRows(db, "SELECT MIN(sqlid_reserved_id) FROM product_loc WHERE sqlid_fk_product_id = " + product)
                             .value(0).toLongLong()));
        setColumn(row, "txt_summary", "A summary");
        QVERIFY(row.saveAndMarkAsUpdated());
        ServerSettings target;
        QString why;
        QVERIFY2(mServers.makeShop("longshop", "longshop", &target, &why), qPrintable(why));
        QVERIFY(ConnexionWalletManager().save(target));

        const QString finish = runWizardDetachingFirst<WizardInstallDialog>(target.connexionId());
        QCOMPARE(project->activeWebAppUrl(), target.publicFullAdress());
        // Its texts in every language.
        const long long refused = localRows(db, "SELECT COUNT(*) FROM product_loc WHERE LENGTH(vc_128_loc_name) > 128").value(0).toLongLong();
        QVERIFY(refused > 0);
        QCOMPARE(pendingRows(), refused);
        QVERIFY2(!finish.contains("holds the project's data") && finish.contains(QString::number(refused) + " row")
                     && finish.contains("the next synchronisation sends") && finish.contains("refused"),
                 qPrintable(finish));
        TM_TRY_COMPARE(project->threadSync()->countElementsToSend(), int(refused));
        QVERIFY(mServers.database().rows("SELECT COUNT(*) FROM shop_product", "longshop").value(0).toInt() >= 12);
    }

    // Detach asks; No keeps the server, Yes forgets it (the shop stays on its host).
    void detachAsksFirst()
    {
        ProjectShop* project = ProjectShop::instance();
        const QString address = project->activeWebAppUrl();
        QVERIFY(!address.isEmpty());
        QString asked;
        answerNextQuestion(QMessageBox::No, &asked);
        ApplicationMenuNexadbUtils::detachFromCloud(nullptr, project);
        QVERIFY(asked.contains(address));
        QVERIFY(project->isConnectedToCloud());
        answerNextQuestion(QMessageBox::Yes);
        ApplicationMenuNexadbUtils::detachFromCloud(nullptr, project);
        QVERIFY(!project->isConnectedToCloud());
        QVERIFY(!QFile::exists(project->currentProjectDir() + NexaDBInformation::FILE_NAME));
        QCOMPARE(ShopServerFixture::httpStatus(mConnexion.publicFullAdress() + "shop_index.php"), 200);
    }

    // Another copy of the project joins the shop with its admin password, typed in the wizard
    // (the wallet's connection holding none); a wrong one is refused first.
    void joinFromCopy()
    {
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->closeProject());
        QVERIFY2(project->openProject(mDir.filePath("copy"), false, nullptr), qPrintable(project->errorMessage()));
        QVERIFY(!project->isConnectedToCloud());
        ConnexionWalletManager wallet;
        ServerSettings withoutAdmin = mConnexion;
        withoutAdmin.setAdminPassword(QString());
        QVERIFY(wallet.save(withoutAdmin));
        AuthenticationCacheManager().removeCache();

        WizardJoinDialog wizard(nullptr, project);
        wizard.show();
        chooseConnexion(wizard, mConnexion.connexionId());
        merchantClick(wizard.buttonNext(), Qt::LeftButton);
        QVERIFY(!wizard.passwordConfirmEdit());
        typePasswordAndRun(wizard, "not-the-password");
        QCOMPARE(wizard.currentIndex(), int(WizardServerDialog::SLIDE_ERROR));
        QVERIFY(!wizard.succeeded());
        QVERIFY2(wizard.errorSlide()->errorString().contains(ServerErrorCode::errorToString(ServerErrorCode::ERROR_AUTHENTICATION)),
                 qPrintable(wizard.errorSlide()->errorString()));
        QVERIFY(!project->isConnectedToCloud());

        // Back to the password, the right one this time.
        QVERIFY(wizard.buttonBack()->isEnabled());
        merchantClick(wizard.buttonBack(), Qt::LeftButton);
        typePasswordAndRun(wizard, WIZARD_ADMIN_PASSWORD);
        QVERIFY2(wizard.currentIndex() == WizardServerDialog::SLIDE_FINISH, qPrintable(wizard.errorSlide()->errorString()));
        QVERIFY(project->isConnectedToCloud());
        QCOMPARE(project->nexaDBInformation().connexionId(), mConnexion.connexionId());
        QCOMPARE(project->activeWebAppUrl(), mConnexion.publicFullAdress());
        ServerSettings saved;
        QVERIFY(wallet.load(mConnexion.connexionId(), saved));
        QCOMPARE(saved.adminPassword(), WIZARD_ADMIN_PASSWORD);
        const QByteArray stored = readFile(project->currentProjectDir() + NexaDBInformation::FILE_NAME);
        QVERIFY(!stored.contains(WIZARD_ADMIN_PASSWORD.toUtf8()));
        wizard.close();
    }

    // A new empty project joins the installed shop: it holds every row of the shop afterwards,
    // its own starting rows (settings, root category, demo payments) gave way to the shop's,
    // the check-up lets it synchronise, and a synchronisation sends nothing over the shop.
    void joinFromNewEmptyProject()
    {
        // The shop holds the fashion demo: another copy of it, connected, sends its rows.
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->closeProject());
        QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), mDir.filePath("filler")));
        QVERIFY2(project->openProject(mDir.filePath("filler"), false, nullptr), qPrintable(project->errorMessage()));
        QString why;
        QVERIFY2(setProjectServer(mConnexion.publicFullAdress(), true, mConnexion.connexionId(), &why), qPrintable(why));
        {
            // A contact e-mail, as the check-up asks of a shop before it is installed.
            DocumentGlobalShopParameters parameters(project->activeLocalDB(), -1);
            parameters.setContactEmail(QStringLiteral("contact@fashion.example"));
            QVERIFY(parameters.saveAndMarkAsUpdated());
            SqlSynchronizer filler(project->activeLocalDB(), SqlSynchronizer::CONTEXT_WORKER_THREAD, project->webServiceSettings(),
                                   SyncOptions(), QString());
            SynchroDataInfos infos;
            QVERIFY2(filler.receiveDatas(&infos) && filler.sendDatas(&infos), qPrintable(infos.string_error()));
            QVERIFY(filler.sentRows() > 100);
        }
        QVERIFY(project->closeProject());
        QVERIFY2(openNewShopProject(mDir.filePath("joiner"), &why), qPrintable(why));
        const QStringList ownUnids = localColumn("SELECT vc_64_unid FROM system_change_log");
        QVERIFY(ownUnids.size() > 3);
        const QStringList shopSettings = mServers.database().rows("SELECT * FROM shop_global_shop_params", "wizshop");
        QCOMPARE(shopSettings.size(), 1);

        WizardJoinDialog wizard(nullptr, project);
        wizard.show();
        chooseConnexion(wizard, mConnexion.connexionId());
        merchantClick(wizard.buttonNext(), Qt::LeftButton);
        typePasswordAndRun(wizard, WIZARD_ADMIN_PASSWORD);
        QVERIFY2(wizard.currentIndex() == WizardServerDialog::SLIDE_FINISH, qPrintable(wizard.errorSlide()->errorString()));
        QVERIFY(project->isConnectedToCloud());
        wizard.close();

        // Row for row, every table the shop holds.
        const LocalSqlDatabase* db = project->activeLocalDB();
        int tables = 0;
        for (const NetSqlTable* table : db->base_modele()->nsTables()) {
            if (!table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
                continue;
            ++tables;
            QStringList server = mServers.database().rows(
                "SELECT vc_64_reserved_unid, sqlid_reserved_id, int_reserved_version_server FROM shop_" + table->sqlName(), "wizshop");
            server.sort();
            QCOMPARE(localColumn("SELECT vc_64_reserved_unid || '\t' || int_reserved_sync_id || '\t' || int_reserved_version_server FROM "
                                 + table->sqlName()),
                     server);
        }
        QVERIFY(tables > 20);
        QVERIFY(localColumn("SELECT vc_128_loc_name FROM product_loc").size() >= 12);
        QCOMPARE(localColumn("SELECT COUNT(*) FROM system_change_log"), QStringList{"0"});
        // Its own rows are gone, but those every shop has under one unid: they hold the shop's values.
        const QStringList fixedUnids = localColumn("SELECT vc_64_reserved_unid FROM system_lang UNION ALL SELECT vc_64_reserved_unid "
                                                   "FROM global_shop_params UNION ALL SELECT vc_64_reserved_unid FROM category UNION ALL "
                                                   "SELECT vc_64_reserved_unid FROM system_gencode");
        int kept = 0;
        for (const QString& unid : ownUnids)
            kept += fixedUnids.contains(unid) ? 1 : 0;
        QVERIFY(kept >= 3 && kept < ownUnids.size());
        QStringList everyUnid;
        for (const NetSqlTable* table : db->base_modele()->nsTables()) {
            if (table->isDatasSynchronizableOnWebServer() && table->isStructureSynchronizableOnWebServer())
                everyUnid << localColumn("SELECT vc_64_reserved_unid FROM " + table->sqlName());
        }
        for (const QString& unid : ownUnids)
            QVERIFY2(everyUnid.contains(unid) == fixedUnids.contains(unid), qPrintable(unid));

        QVERIFY(project->checkValidityProjectToSynchronize(nullptr));
        SqlSynchronizer synchronizer(db, SqlSynchronizer::CONTEXT_WORKER_THREAD, project->webServiceSettings(), SyncOptions(), QString());
        SynchroDataInfos infos;
        QVERIFY2(synchronizer.receiveDatas(&infos) && synchronizer.sendDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(synchronizer.sentRows(), 0);
        QCOMPARE(mServers.database().rows("SELECT * FROM shop_global_shop_params", "wizshop"), shopSettings);
    }

    // Without an admin password in the wallet, a request on a worker thread has the merchant
    // asked on the GUI thread (AuthenticationWidget), the worker waiting for the answer.
    void providerAsksOnGuiThread()
    {
        ServerSettings withoutAdmin = mConnexion;
        withoutAdmin.setAdminPassword(QString());
        QVERIFY(ConnexionWalletManager().save(withoutAdmin));
        AuthenticationCacheManager().removeCache();
        const WebServiceSettings settings = ProjectShop::instance()->webServiceSettings();
        bool answered = false;
        QThread* asker = nullptr;
        bool missed = false;
        onNextModal<AuthenticationWidget>([&asker](AuthenticationWidget* widget) {
            asker = widget->thread();
            widget->findChild<QLineEdit*>(QStringLiteral("password"))->setText(WIZARD_ADMIN_PASSWORD);
            answerNextQuestion(QMessageBox::Yes);
            widget->accept();
        }, &missed);
        std::unique_ptr<QThread> worker(QThread::create([&] {
            WebServiceRequest request(settings);
            answered = request.exec("Updater", "state", "{}");
        }));
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), WORK_WAIT_MSEC);
        QVERIFY(!missed);
        QCOMPARE(asker, QCoreApplication::instance()->thread());
        QVERIFY(answered);
    }

    // The work ends while the question whether to stop it is open (the shop's database holds
    // every write until then): the question goes as answered No and the wizard shows what holds.
    // Yes pressed after the work's end, before the wizard shows it, stops nothing.
    void workEndingWhileStopIsAsked_data()
    {
        QTest::addColumn<bool>("install");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("yesAfterTheEnd");
        QTest::addColumn<int>("shown");
        QTest::newRow("install done") << true << WIZARD_ADMIN_PASSWORD << false << int(WizardServerDialog::SLIDE_FINISH);
        QTest::newRow("join failed") << false << "not-the-password" << false << int(WizardServerDialog::SLIDE_ERROR);
        QTest::newRow("join done, Yes after the end")
            << false << WIZARD_ADMIN_PASSWORD << true << int(WizardServerDialog::SLIDE_FINISH);
    }
    void workEndingWhileStopIsAsked()
    {
        QFETCH(bool, install);
        QFETCH(QString, password);
        QFETCH(bool, yesAfterTheEnd);
        QFETCH(int, shown);
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->detachFromServer(nullptr));
        ServerSettings target = mConnexion;
        QString why;
        if (install) {
            QVERIFY2(mServers.makeShop("stopshop", "stopshop", &target, &why), qPrintable(why));
            target.setName("Shop installed under the question");
            QVERIFY(ConnexionWalletManager().save(target));
        }
        std::unique_ptr<WizardServerDialog> wizard;
        if (install)
            wizard.reset(new WizardInstallDialog(nullptr, project));
        else
            wizard.reset(new WizardJoinDialog(nullptr, project));
        wizard->show();
        chooseConnexion(*wizard, target.connexionId());
        merchantClick(wizard->buttonNext(), Qt::LeftButton);
        QTest::keyClicks(wizard->passwordEdit(), password);
        if (wizard->passwordConfirmEdit())
            QTest::keyClicks(wizard->passwordConfirmEdit(), password);

        MariaDbWriteHold hold;
        QVERIFY2(hold.take(mServers.database(), &why), qPrintable(why));
        answerNextQuestion(QMessageBox::Yes);
        merchantClick(wizard->buttonNext(), Qt::LeftButton);
        QVERIFY(wizard->isWorking());
        QString asked;
        bool missed = false;
        bool closedByItself = false;
        onNextModal<QMessageBox>(
            [&](QMessageBox* box) {
                const ModalInHand hand(box);
                asked = box->text();
                hold.release();
                if (!yesAfterTheEnd) {
                    QTest::qWaitFor([&] { return !wizard->isWorking(); }, WORK_WAIT_MSEC);
                    closedByItself = QTest::qWaitFor([box] { return !box->isVisible(); }, CONDITION_WAIT_MS);
                    return;
                }
                // No event handled meanwhile: the wizard has not yet learnt of the end.
                QElapsedTimer waited;
                waited.start();
                while (wizard->isWorking() && waited.elapsed() < WORK_WAIT_MSEC)
                    QThread::msleep(5);
                merchantClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            },
            &missed);
        merchantClick(wizard->buttonCancel(), Qt::LeftButton);
        QVERIFY(!missed);
        QCOMPARE(asked, QStringLiteral("Stop the operation under way?"));
        QVERIFY(closedByItself || yesAfterTheEnd);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isWorking() && wizard->currentIndex() != WizardServerDialog::SLIDE_PROGRESS,
                                 WORK_WAIT_MSEC);
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->currentIndex(), shown);
        const bool done = shown == WizardServerDialog::SLIDE_FINISH;
        QCOMPARE(wizard->succeeded(), done);
        QCOMPARE(project->isConnectedToCloud(), done);
        if (done)
            QCOMPARE(project->nexaDBInformation().connexionId(), target.connexionId());
        // Nothing runs any more: closing asks nothing.
        QVERIFY(!clickAsksAQuestion(wizard->buttonCancel()));
        QVERIFY(!wizard->isVisible());
    }

    // Repeated wrong passwords lock the client out for a while: the wizard says to wait.
    // (Last: the right password is refused too while the lock lasts.)
    void wrongPasswordsThrottled()
    {
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->detachFromServer(nullptr));
        WizardJoinDialog wizard(nullptr, project);
        wizard.show();
        chooseConnexion(wizard, mConnexion.connexionId());
        merchantClick(wizard.buttonNext(), Qt::LeftButton);
        QString error;
        for (int attempt = 0; attempt < 8 && !error.contains("Too many wrong passwords"); ++attempt) {
            typePasswordAndRun(wizard, QStringLiteral("wrong-password-%1").arg(attempt));
            QCOMPARE(wizard.currentIndex(), int(WizardServerDialog::SLIDE_ERROR));
            error = wizard.errorSlide()->errorString();
            merchantClick(wizard.buttonBack(), Qt::LeftButton);
        }
        QVERIFY2(error.contains("Too many wrong passwords"), qPrintable(error));
        typePasswordAndRun(wizard, WIZARD_ADMIN_PASSWORD);
        QCOMPARE(wizard.currentIndex(), int(WizardServerDialog::SLIDE_ERROR));
        QVERIFY(!project->isConnectedToCloud());
        wizard.close();
    }

private:
    // Runs the wizard W on the connected project as the merchant does: the detach question
    // answered Yes, the wallet's connection `id` chosen, the admin password typed; then its last
    // slide's text (its error for the error slide).
    template <typename W>
    QString runWizardDetachingFirst(const QString& id)
    {
        QString shown = QStringLiteral("the wizard did not open");
        answerNextQuestion(QMessageBox::Yes);
        onNextModal<W>([&](W* wizard) {
            chooseConnexion(*wizard, id);
            merchantClick(wizard->buttonNext(), Qt::LeftButton);
            typePasswordAndRun(*wizard, WIZARD_ADMIN_PASSWORD);
            shown = wizard->currentIndex() == WizardServerDialog::SLIDE_FINISH ? wizard->finishSlide()->text()
                                                                              : wizard->errorSlide()->errorString();
            wizard->close();
        });
        W wizard(nullptr, ProjectShop::instance());
        wizard.exec();
        return shown;
    }

    // The synchronised tables of the project's model.
    QList<const NetSqlTable*> synchronisedTables() const
    {
        QList<const NetSqlTable*> tables;
        for (const NetSqlTable* table : ProjectShop::instance()->activeLocalDB()->base_modele()->nsTables()) {
            if (table->isDatasSynchronizableOnWebServer() && table->isStructureSynchronizableOnWebServer())
                tables << table;
        }
        return tables;
    }

    // Each row of `table` as "unid, id on the shop, version, the unid of each row it points at",
    // read on the shop `shop`, or, with an empty `shop`, on the project (its server id there).
    QStringList tableRows(const NetSqlTable* table, const QString& shop)
    {
        const QString prefix = shop.isEmpty() ? QString() : QStringLiteral("shop_");
        QStringList columns{"t.vc_64_reserved_unid", shop.isEmpty() ? "t.int_reserved_sync_id" : "t.sqlid_reserved_id",
                            "t.int_reserved_version_server"};
        for (const Field* key : table->foreignKeys()) {
            const Table* parent = table->database()->getTable(key->foreignTableName());
            columns << QStringLiteral("COALESCE((SELECT p.vc_64_reserved_unid FROM %1%2 p WHERE p.sqlid_reserved_id = t.%3), '-')")
                           .arg(prefix, parent->sqlName(), key->sqlName());
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 t").arg(columns.join(", "), prefix, table->sqlName());
        QStringList rows = shop.isEmpty() ? localRows(ProjectShop::instance()->activeLocalDB(), sql)
                                          : mServers.database().rows(sql, shop);
        rows.sort();
        for (QString& row : rows)
            row.prepend(table->sqlName() + '\t');
        return rows;
    }

    // Every row of the synchronised tables on the shop `shop`.
    QStringList shopRows(const QString& shop)
    {
        QStringList rows;
        for (const NetSqlTable* table : synchronisedTables())
            rows << tableRows(table, shop);
        return rows;
    }

    // Table by table, the shop `shop` holds the project's rows, each at the version the project
    // holds, pointing at the same rows.
    void verifyShopHoldsProject(const QString& shop)
    {
        int rows = 0;
        for (const NetSqlTable* table : synchronisedTables()) {
            const QStringList local = tableRows(table, QString());
            QCOMPARE(tableRows(table, shop), local);
            rows += local.size();
        }
        QVERIFY(rows > 100);
    }

    // Drops every table of the shop's database, as a host's panel empties it.
    void emptyShopDatabase(const QString& shop)
    {
        QStringList statements{"SET FOREIGN_KEY_CHECKS = 0"};
        for (const QString& table : mServers.database().rows("SHOW TABLES", shop))
            statements << "DROP TABLE `" + table + "`";
        QString why;
        QVERIFY2(statements.size() > 20 && mServers.database().runStatements(statements, shop, &why), qPrintable(why));
    }

    // Three products renamed (their new names in `names`) and the stock of the first one raised
    // by 5 (the stock expected in `stock`), as the editors save them: left waiting.
    void changeProductsLeftWaiting(const QString& tag, QStringList& names, int& stock)
    {
        const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();
        const NetSqlTable* texts = db->base_modele()->getNsTableLocalized(QStringLiteral("product"));
        const QStringList ids = localRows(db, "SELECT sqlid_reserved_id FROM product ORDER BY sqlid_reserved_id LIMIT 3");
        QCOMPARE(ids.size(), 3);
        for (const QString& id : ids) {
            NetSqlRecord row(texts, db);
            QVERIFY(row.load(localRows(db, "SELECT MIN(sqlid_reserved_id) FROM product_loc WHERE sqlid_fk_product_id = " + id)
                                 .value(0).toLongLong()));
            names << QStringLiteral("Moved %1 %2").arg(tag, id);
            setColumn(row, "vc_128_loc_name", names.last());
            QVERIFY(row.saveAndMarkAsUpdated());
        }
        StockDataRecord record;
        record.init(db, StockDataRecord::TYPE_STOCK_PRODUCT);
        record.retrieveValues(NetSqlId(ids.first().toLongLong()));
        stock = record.initialStock() + 5;
        QVERIFY(record.computeDeltaStock(stock));
        QVERIFY(record.saveAndMarkAsUpdated(NetSqlId(ids.first().toLongLong())));
        mStockUnid = localRows(db, "SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = " + ids.first()).value(0);
    }

    long long pendingRows() const
    {
        long long count = -1;
        ChangeLogWriter::countPending(ProjectShop::instance()->activeLocalDB(), count);
        return count;
    }

    // One column of a query on the open project, sorted.
    QStringList localColumn(const QString& sql) const
    {
        QSqlQuery query(ProjectShop::instance()->activeLocalDB()->database());
        QStringList values;
        if (!query.exec(sql))
            return {"ERROR " + sql};
        while (query.next())
            values << query.value(0).toString();
        values.sort();
        return values;
    }

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mConnexion;
    QMap<QString, ServerSettings> mShops; // the shops a project moved to, by name
    QString mStockUnid;                   // the product whose stock was changed last
};

TM_REGISTER_TEST(TestServerWizards);

#include "tst_server_wizards.moc"
