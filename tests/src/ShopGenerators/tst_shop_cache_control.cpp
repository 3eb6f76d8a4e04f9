// The counters of the server-side shop's caches: the record, and raising them through the
// project's global settings.
#include "TestRegistry.h"
#include "TestFiles.h"
#include "TestShop.h"

#include "DocumentModuleGlobalSerializableWrapper.h"
#include "MarketDatabaseModel.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ProjectShop.h"
#include "ShopCacheControl.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using Wrapper = DocumentModuleGlobalSerializableWrapper;
// Checks the cache counters at two levels: a ShopCacheControl alone, raised, written to text and
// read back, then the record stored in the open project's database, raised through
// Wrapper::clearCache(). The stored record is read through a new Wrapper before and after, so the
// comparison covers what was saved and not what an object still held in memory. Declaring the enum
// as a metatype lets it be a column type in the data table.
Q_DECLARE_METATYPE(Wrapper::TypeCache)

namespace {

QVariantMap counters(int img, int resources, int twig)
{
    return QVariantMap{{"key_cache_img", img}, {"key_cache_resources", resources}, {"key_cache_twig", twig}};
}

// The counters stored in the project's global settings row.
QVariantMap storedCounters()
{
    Wrapper wrapper(ProjectShop::instance()->activeLocalDB());
    return wrapper.settings() ? wrapper.settings()->cacheControl().toVariant().toMap() : QVariantMap();
}

} // namespace

class TstShopCacheControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void countersOfARecord();
    void readingKeepsMissingCounters();
    void clearCacheRaisesAndSaves_data();
    void clearCacheRaisesAndSaves();

private:
    std::unique_ptr<QTemporaryDir> mDir;
};

void TstShopCacheControl::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    QVERIFY(openTestShop(mDir->path()));
}

void TstShopCacheControl::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

void TstShopCacheControl::countersOfARecord()
{
    ShopCacheControl cache;
    QCOMPARE(cache.toVariant().toMap(), counters(0, 0, 0));
    cache.clearImgCache();
    cache.clearImgCache();
    QCOMPARE(cache.toVariant().toMap(), counters(2, 0, 0));
    cache.clearResourcesCache();
    QCOMPARE(cache.toVariant().toMap(), counters(2, 1, 0));
    cache.clearTwigCache();
    QCOMPARE(cache.toVariant().toMap(), counters(2, 1, 1));

    ShopCacheControl copy;
    QVERIFY(copy.fromString(cache.toString()));
    QCOMPARE(copy.toVariant().toMap(), counters(2, 1, 1));
}

void TstShopCacheControl::readingKeepsMissingCounters()
{
    ShopCacheControl stored;
    stored.clearImgCache();
    stored.clearResourcesCache();
    QString text = stored.toString();
    QVERIFY(text.contains("key_cache_twig"));
    // Cuts the whole element out of the saved text, which gives a record that lacks this one
    // counter.
    text.remove(QRegularExpression(QStringLiteral("<key_cache_twig[^>]*/>")));
    QVERIFY(!text.contains("key_cache_twig"));

    ShopCacheControl read;
    // Four raises give the twig counter a value that the text cannot supply, so the 4 expected
    // below proves it was left alone, while the other two go from 0 to the 1 they have in the
    // text.
    for (int i = 0; i < 4; ++i)
        read.clearTwigCache();
    QVERIFY(read.fromString(text));
    QCOMPARE(read.toVariant().toMap(), counters(1, 1, 4));
}

void TstShopCacheControl::clearCacheRaisesAndSaves_data()
{
    QTest::addColumn<Wrapper::TypeCache>("type");
    QTest::addColumn<QVariantMap>("raised");
    // The maps hold the increase and not the total, because the rows raise the same stored record
    // one after another.
    QTest::newRow("images") << Wrapper::TYPE_CACHE_IMAGE << counters(1, 0, 0);
    QTest::newRow("templates") << Wrapper::TYPE_CACHE_TEMPLATE << counters(0, 0, 1);
    QTest::newRow("resources") << Wrapper::TYPE_CACHE_RESOURCES << counters(0, 1, 0);
    // A value no enumerator names (within what the type holds: its enumerators fit in two bits).
    QTest::newRow("unknown type") << static_cast<Wrapper::TypeCache>(3) << counters(0, 0, 0);
}

// One counter raised by one in the stored record, the others unchanged.
void TstShopCacheControl::clearCacheRaisesAndSaves()
{
    QFETCH(Wrapper::TypeCache, type);
    QFETCH(QVariantMap, raised);
    const QVariantMap before = storedCounters();
    // storedCounters() returns an empty map when there are no settings, and the loop below would
    // then pass without comparing anything.
    QCOMPARE(before.size(), 3);
    {
        // The block destroys this wrapper before the record is read again. clearCache() is
        // expected to return true even for the unknown type, which raises nothing.
        Wrapper wrapper(ProjectShop::instance()->activeLocalDB());
        QVERIFY(wrapper.clearCache(type));
    }
    const QVariantMap after = storedCounters();
    for (const QString& key : before.keys())
        QCOMPARE(after.value(key).toInt(), before.value(key).toInt() + raised.value(key).toInt());
}

TM_REGISTER_TEST(TstShopCacheControl);
#include "tst_shop_cache_control.moc"
