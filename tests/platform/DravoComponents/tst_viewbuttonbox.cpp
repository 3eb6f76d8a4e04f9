#include "TestMain.h"

#include "ViewButtonBox.h"
#include "MerchantClicks.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A list view as the button box sees it: the selection signal and the role slots.
class SelectionView : public QWidget
{
    Q_OBJECT
public:
    // Names of the slots called, in order, so tests can check both which ones ran and in what
    // sequence.
    QStringList calls;
    void select(int count) { emit selectionCountChanged(count); }

signals:
    void selectionCountChanged(int count);

public slots:
    void addDocument() { calls << "add"; }
    void removeSelectedDocuments() { calls << "remove"; }
    void editSelectedDocuments() { calls << "edit"; }
    void duplicateSelectedDocuments() { calls << "duplicate"; }
};

// The click test goes through the roles in this order and compares the recorded calls with it;
// reordering the list changes the expected result there.
const QList<int> ROLES = {ViewButtonBox::ROLE_ADD, ViewButtonBox::ROLE_REMOVE, ViewButtonBox::ROLE_EDIT,
                          ViewButtonBox::ROLE_DUPLICATE};

struct Fixture
{
    // Declared first because the box is constructed with its address. The view, box and buttons
    // are its children and are deleted with it.
    QWidget window;
    SelectionView* view = new SelectionView;
    ViewButtonBox* box = new ViewButtonBox(&window);
    QMap<int, QPushButton*> buttons;

    Fixture()
    {
        view->setParent(&window);
        // The view is connected before any button exists, so each button takes its first state
        // from a view that has reported nothing yet.
        box->connectWidgetSelection(view);
        auto* layout = new QVBoxLayout(&window);
        for (int role : ROLES) {
            buttons[role] = new QPushButton(QString::number(role), &window);
            layout->addWidget(buttons[role]);
            box->addButton(role, buttons[role]);
        }
        window.show();
    }
};

} // namespace

class TestViewButtonBox : public QObject
{
    Q_OBJECT
private slots:
    void enablingFollowsSelectionCount_data();
    void enablingFollowsSelectionCount();
    void clicksReachTheViewSlots();
};

void TestViewButtonBox::enablingFollowsSelectionCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("others");
    QTest::newRow("nothing selected") << 0 << false;
    QTest::newRow("one") << 1 << true;
    QTest::newRow("several") << 3 << true;
}

void TestViewButtonBox::enablingFollowsSelectionCount()
{
    QFETCH(int, count);
    QFETCH(bool, others);
    Fixture f;
    // Before the view says anything, only adding is possible.
    for (int role : ROLES)
        QCOMPARE(f.buttons[role]->isEnabled(), role == ViewButtonBox::ROLE_ADD);
    f.view->select(count);
    QVERIFY(f.buttons[ViewButtonBox::ROLE_ADD]->isEnabled());
    QCOMPARE(f.buttons[ViewButtonBox::ROLE_REMOVE]->isEnabled(), others);
    QCOMPARE(f.buttons[ViewButtonBox::ROLE_EDIT]->isEnabled(), others);
    QCOMPARE(f.buttons[ViewButtonBox::ROLE_DUPLICATE]->isEnabled(), others);
    // A button registered later starts in the current state.
    auto* late = new QPushButton(&f.window);
    // This is a second button for a role that already has one; both must follow the selection from
    // now on.
    f.box->addButton(ViewButtonBox::ROLE_DUPLICATE, late);
    QCOMPARE(late->isEnabled(), others);
    // The selection emptied again.
    f.view->select(0);
    QVERIFY(!f.buttons[ViewButtonBox::ROLE_REMOVE]->isEnabled());
    QVERIFY(!late->isEnabled());
}

void TestViewButtonBox::clicksReachTheViewSlots()
{
    Fixture f;
    // Disabled roles call nothing, even when triggered directly.
    QVERIFY(!f.buttons[ViewButtonBox::ROLE_REMOVE]->isEnabled());
    // The return value tells whether the role was carried out, so false is expected while nothing
    // is selected.
    QVERIFY(!f.box->triggerRole(ViewButtonBox::ROLE_EDIT));
    merchantClick(f.buttons[ViewButtonBox::ROLE_ADD]);
    QCOMPARE(f.view->calls, QStringList{"add"});

    f.view->select(2);
    // Drops the "add" recorded above, so that the comparison holds only the four clicks that
    // follow.
    f.view->calls.clear();
    for (int role : ROLES)
        merchantClick(f.buttons[role]);
    QCOMPARE(f.view->calls, (QStringList{"add", "remove", "edit", "duplicate"}));

    // Another view replaces the first: its selection and slots are the ones used.
    SelectionView other;
    f.box->connectWidgetSelection(&other);
    // The first view still had two items selected, so the disabled button shows that its count is
    // not carried over to the new view.
    QVERIFY(!f.buttons[ViewButtonBox::ROLE_DUPLICATE]->isEnabled());
    f.view->select(1); // the old view no longer counts
    QVERIFY(!f.buttons[ViewButtonBox::ROLE_DUPLICATE]->isEnabled());
    other.select(1);
    merchantClick(f.buttons[ViewButtonBox::ROLE_DUPLICATE]);
    QCOMPARE(other.calls, QStringList{"duplicate"});
    // Still the four calls from the loop above: the click on duplicate reached only the new view.
    QCOMPARE(f.view->calls.size(), 4);
    // The box lets go of the view while it still exists; as a later local, "other" is destroyed
    // before the fixture and its box.
    f.box->connectWidgetSelection(nullptr);
}

TM_REGISTER_TEST(TestViewButtonBox);
#include "tst_viewbuttonbox.moc"
