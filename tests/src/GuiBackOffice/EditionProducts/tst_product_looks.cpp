// Looks of the product screens on a real shop project: the type chooser's icons, the labels
// of the stock and price fields, and price fields that stay in place while typed in.
#include "TestFiles.h"
#include "TestMain.h"

#include "DocumentProduct.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LineEdit.h"
#include "MarketDatabaseModel.h"
#include "NewProductDialog.h"
#include "ProjectShop.h"
#include "QuantityGroupBox.h"
#include "TabPrice.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

class TestProductLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void typeChooserShowsRealIcons_data();
    void typeChooserShowsRealIcons();
    void fieldsHaveLabels();
    void priceFieldsStayWhileTyping();

private:
    QTemporaryDir mDir;
};

namespace {

// The label whose buddy is widget, among the children of parent.
QLabel* labelOf(const QWidget* parent, const QWidget* widget)
{
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (label->buddy() == widget)
            return label;
    return nullptr;
}

} // namespace

void TestProductLooks::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    ProjectShop* project = ProjectShop::instance();
    const QString folder = mDir.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    QVERIFY(!project->langIds().isEmpty());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
}

void TestProductLooks::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductLooks::cleanup()
{
    verifyNoDanglingRows();
}

void TestProductLooks::typeChooserShowsRealIcons_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("normal") << false;
    QTest::newRow("selected") << true;
}

// Each type's tile, painted by the chooser's delegate: the icon's part holds a picture of many
// colours, not one colour with its smoothed edge.
void TestProductLooks::typeChooserShowsRealIcons()
{
    QFETCH(bool, selected);
    NewProductDialog dialog;
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
    QVERIFY(list && list->count() > 0);
    for (int row = 0; row < list->count(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = QRect(QPoint(0, 0), list->itemDelegate()->sizeHint(option, index));
        option.rect.setWidth(300);
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            list->itemDelegate()->paint(&painter, option, index);
        }
        // The icon stands left of the text, which starts 84 pixels in.
        const QRgb background = image.pixel(2, 2);
        QHash<QRgb, int> colours;
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 80; ++x)
                if (image.pixel(x, y) != background) {
                    ++colours[image.pixel(x, y)];
                    ++painted;
                }
        QVERIFY2(painted > 400, qPrintable(QString::number(row)));
        int commonest = 0;
        for (int count : colours)
            commonest = qMax(commonest, count);
        QVERIFY2(colours.size() > 30, qPrintable(QStringLiteral("%1: %2 colours").arg(row).arg(colours.size())));
        QVERIFY2(commonest < painted / 3, qPrintable(QStringLiteral("%1: %2 of %3").arg(row).arg(commonest).arg(painted)));
    }
}

// The stock box and the quantity, the prices and the tax rule are named by a label.
void TestProductLooks::fieldsHaveLabels()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&english);
    auto removeTranslator = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    DocumentProduct product(ProjectShop::instance()->activeLocalDB(), GlobalNexaDBEventDispatcher::currentIdLang());
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* box = frame.findChild<QuantityGroupBox*>();
    QVERIFY(box);
    QVERIFY(!box->title().isEmpty());
    for (const char* name : {"edit_quantity", "edit_amount_ht", "edit_amount_ttc", "cb_tva_rule"}) {
        auto* field = frame.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(field, name);
        QLabel* label = labelOf(&frame, field);
        QVERIFY2(label, name);
        QVERIFY2(!label->text().isEmpty() && !label->text().startsWith(QLatin1Char('#')), name);
    }
}

// Typing the first digit of a price hides the text for a null price: the price fields keep
// their place and their size.
void TestProductLooks::priceFieldsStayWhileTyping()
{
    DocumentProduct product(ProjectShop::instance()->activeLocalDB(), GlobalNexaDBEventDispatcher::currentIdLang());
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* tab = frame.findChild<TabPrice*>();
    QVERIFY(tab);
    frame.tabWidget()->setCurrentWidget(tab);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* excluding = tab->findChild<LineEdit*>(QStringLiteral("edit_amount_ht"));
    auto* including = tab->findChild<LineEdit*>(QStringLiteral("edit_amount_ttc"));
    auto* nullPricing = tab->findChild<QWidget*>(QStringLiteral("widget_label_when_pricing_null"));
    QVERIFY(excluding && including && nullPricing);
    excluding->clear();
    tab->updateWidgetNullPricing();
    QApplication::processEvents();
    QVERIFY(nullPricing->isVisible());
    const auto place = [tab](const QWidget* edit) { return QRect(edit->mapTo(tab, QPoint(0, 0)), edit->size()); };
    const QRect excludingBefore = place(excluding);
    const QRect includingBefore = place(including);

    QTest::keyClicks(excluding, QStringLiteral("5"));
    QApplication::processEvents();
    QVERIFY(!nullPricing->isVisible());
    QVERIFY(!including->text().isEmpty());
    QCOMPARE(place(excluding), excludingBefore);
    QCOMPARE(place(including), includingBefore);
}

TM_REGISTER_TEST(TestProductLooks);

#include "tst_product_looks.moc"
