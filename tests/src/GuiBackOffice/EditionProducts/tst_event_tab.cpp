// The event page: a plain widget with an empty layout, built from its Designer form.
#include "TestRegistry.h"

#include "TabEditionCommon.h"
#include "TabEvent.h"

#include <QVBoxLayout>
#include <QtTest>

// Builds the page under a parent widget and checks the properties its form gives it: names, size,
// and a vertical layout with its spacing and margins but no items.
class TestEventTab : public QObject
{
    Q_OBJECT
private slots:
    void emptyPageOfItsForm();
};

void TestEventTab::emptyPageOfItsForm()
{
    QWidget parent;
    // The parent on the stack owns the page and deletes it when the test returns.
    auto* page = new TabEvent(&parent);
    QCOMPARE(page->parentWidget(), &parent);
    QVERIFY(!qobject_cast<TabEditionCommon*>(page));
    QCOMPARE(page->objectName(), QStringLiteral("TabEvent"));
    QCOMPARE(page->windowTitle(), QStringLiteral("TabEvent"));
    QCOMPARE(page->size(), QSize(400, 300));
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(layout->count(), 0);
    // The search is recursive and the layout isn't a QWidget, so an empty result means no widget
    // at any depth.
    QVERIFY(page->findChildren<QWidget*>().isEmpty());
}

TM_REGISTER_TEST(TestEventTab);
#include "tst_event_tab.moc"
