/*
 * Checks that making a backing store's memory present leaves its pixels alone, first on a plain
 * image, then in a shown window. There, a window that prepares its store while being shown is
 * compared with one of the same content that does not. The address of the prepared pixels is kept,
 * so that the test can tell whether painting used that very memory.
 */
#include "BackingStoreMemory.h"
#include "ConditionWait.h"
#include "TestMain.h"

#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

// The backing store's memory made present before a window's first paint.
class TestBackingStoreMemory : public QObject
{
    Q_OBJECT
private slots:
    void populateKeepsPixels_data();
    void populateKeepsPixels();
    void firstPaintUnchanged();
};

namespace {

// A window that prepares its backing store when shown, as the project manager does.
class PreparedWindow : public QWidget
{
public:
    bool mPrepared = false;
    // The pixels made present.
    const uchar* mPreparedBits = nullptr;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Done in the show event, ahead of the first paint.
        mPrepared = BackingStoreMemory::prepare(this);
        // constBits() doesn't detach the image; bits() could copy shared pixels and give another
        // address. With a paint device that is no QImage the pointer stays null.
        if (auto* image = dynamic_cast<QImage*>(backingStore()->paintDevice()))
            mPreparedBits = image->constBits();
    }
};

void fillWindow(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("The first window")));
    layout->addWidget(new QLabel(QStringLiteral("painted into memory made present at once")));
    window->setFixedSize(420, 260);
}

// A deep copy, which later painting can't change; a null image while there is no store or it isn't
// held in a QImage.
QImage backingStoreImage(QWidget* window)
{
    QBackingStore* store = window->backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    return image ? image->copy() : QImage();
}

} // namespace

void TestBackingStoreMemory::populateKeepsPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("populated");
    // Many pages, and less than one (nothing whole to populate: false, nothing touched).
    QTest::newRow("window") << QSize(640, 480) << true;
    // At 4 bytes a pixel this is 256 bytes, against 1,228,800 for the window row.
    QTest::newRow("smaller than a page") << QSize(8, 8) << false;
}

void TestBackingStoreMemory::populateKeepsPixels()
{
    QFETCH(QSize, size);
    QFETCH(bool, populated);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Each pixel gets its own number, at most 307,199, which leaves the opaque alpha byte
    // untouched.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | quint32(y * image.width() + x);
    }
    // A plain assignment would share the pixels, and the image would be compared with itself.
    const QImage before = image.copy();
    QCOMPARE(BackingStoreMemory::populate(image), populated);
    QVERIFY(image == before);
}

void TestBackingStoreMemory::firstPaintUnchanged()
{
    PreparedWindow prepared;
    QWidget plain;
    fillWindow(&prepared);
    fillWindow(&plain);
    prepared.show();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prepared));
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(prepared.mPrepared);
    QCOMPARE(prepared.backingStore()->size(), prepared.size());
    TM_TRY_VERIFY(!backingStoreImage(&plain).isNull());
    const QImage expected = backingStoreImage(&plain);
    // Retried, since the two windows need not paint at the same moment.
    TM_TRY_COMPARE(backingStoreImage(&prepared), expected);
    // Painted where the memory was made present, not into a store made anew.
    QCOMPARE(dynamic_cast<QImage*>(prepared.backingStore()->paintDevice())->constBits(), prepared.mPreparedBits);
}

TM_REGISTER_TEST(TestBackingStoreMemory);

#include "tst_backingstorememory.moc"
