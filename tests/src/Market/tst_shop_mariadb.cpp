/*
 * Starts one MariaDB server for the whole class, has the shop model's schema applied to it and
 * checked, then stops the server after the last test.
 */
#include "MissingPart.h"
#include "TestMain.h"

#include "MariaDbSchemaCheck.h"
#include "MariaDbServer.h"
#include "MarketDatabaseModel.h"
#include "SqlSynchroContext.h"

#include <QtTest>

// The shop's whole model written for its server database and applied to a private MariaDB.
class TestShopMariaDbSchema : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString why;
        if (!mServer.start(&why))
            TM_MISSING(qPrintable(QStringLiteral("MariaDB server can't start: ") + why));
    }
    void cleanupTestCase() { mServer.stop(); }

    void shopSchemaApplies()
    {
        MarketDatabaseModel model;
        const SqlSynchroContext context(QStringLiteral("shop"));
        // The helper reports through its text: empty means success, anything else becomes the
        // failure message.
        const QString problem = applyAndCheckMariaDbSchema(mServer, model, QStringLiteral("shop"), &context);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private:
    MariaDbServer mServer;
};

TM_REGISTER_TEST(TestShopMariaDbSchema);
#include "tst_shop_mariadb.moc"
