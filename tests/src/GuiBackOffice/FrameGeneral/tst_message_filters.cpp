// The shop's message tool filters: four e-mail filters explaining the same placeholders, in
// either mode, and what each leaves shown of the shop's messages.
#include "TestRegistry.h"

#include "LocalizedMessage.h"
#include "MarketLocalizerToolWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

// Checks the filters that MarketLocalizerToolWidget offers, first as data and then on screen. Two
// tests read the list returned by searchMessageFiltering() from widgets that are never shown. The
// last one loads and shows a tool, picks a filter in its combo box and compares the visibility of
// each table row with the prefix of its key. The _data methods feed the tests of the same name row
// by row, and each run builds its own widgets, so no filter choice carries over.
class TstMessageFilters : public QObject
{
    Q_OBJECT
private slots:
    void fourMailFilters_data();
    void fourMailFilters();
    void infoTextLayout();
    void filterShowsItsMessages_data();
    void filterShowsItsMessages();
};

void TstMessageFilters::fourMailFilters_data()
{
    // The index is a place in the returned list, so these rows also fix the order of the filters.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("filter");
    QTest::newRow("customer subject") << 0 << "Customer mails subject" << "mail subject:";
    QTest::newRow("customer body") << 1 << "Customer mails body" << "mail body:";
    QTest::newRow("vendor subject") << 2 << "Vendor mails subject" << "mail vendor subject:";
    QTest::newRow("vendor body") << 3 << "Vendor mails body" << "mail vendor body:";
}

void TstMessageFilters::fourMailFilters()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(QString, filter);
    for (DataLocalizer::ModeLocalizer mode : {DataLocalizer::MODE_ADMIN, DataLocalizer::MODE_APPLICATION}) {
        // The widget is a temporary that dies at the end of this statement; the list is held by
        // value and outlives it.
        const QList<FilteringMessageItemInfos> filters =
            MarketLocalizerToolWidget(nullptr, mode, LocalizedMessage::localizerConfig()).searchMessageFiltering();
        // A failed comparison leaves the test here, so at(index), which goes up to 3, cannot run
        // past a shorter list.
        QCOMPARE(filters.size(), 4);
        QCOMPARE(filters.at(index).label, QCoreApplication::translate("MarketLocalizerToolWidget", label.toUtf8().constData()));
        QCOMPARE(filters.at(index).filterStrings, QStringList{filter});
        QCOMPARE(filters.at(index).infoTitle, filters.at(0).infoTitle);
        QCOMPARE(filters.at(index).infoText, filters.at(0).infoText);
    }
}

void TstMessageFilters::infoTextLayout()
{
    const FilteringMessageItemInfos filter =
        MarketLocalizerToolWidget(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig())
            .searchMessageFiltering()
            .first();
    const QString text = filter.infoText;
    QVERIFY(text.startsWith(QStringLiteral("{{shop_name}} : ")));
    QVERIFY(text.endsWith(QStringLiteral("\n")));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // split() keeps empty parts: 24 lines each ended by a newline give 25 parts, the last one
    // empty. Hence the last written line is at index 23, and the 5 empty parts counted below are 4
    // blank lines plus that tail.
    QCOMPARE(lines.size(), 25);
    QVERIFY(lines.at(23).startsWith(QStringLiteral("{{link_reset_password}} : ")));
    QCOMPARE(lines.count(QStringLiteral("---------------------")), 4);
    QCOMPARE(lines.count(QString()), 5);
    for (const char* placeholder : {"{{fullname}}", "{{cart_content}}", "{{num_order}}", "{{amount}}", "{{order_statut_name}}",
                                    "{{extra_infos_vendor}}", "{{check_account_owner}}", "{{check_postal_address}}",
                                    "{{wire_account_identifier}}", "{{wire_bank_address}}", "{{wire_account_owner}}"})
        QVERIFY2(text.contains(QLatin1String(placeholder) + QStringLiteral(" : ")), placeholder);
    QVERIFY(!filter.infoTitle.isEmpty());
}

void TstMessageFilters::filterShowsItsMessages_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("prefix");
    // Positions in the combo box are one above those in the list: customer subject is 0 there and
    // 1 here.
    QTest::newRow("customer subject") << 1 << "mail subject:";
    QTest::newRow("vendor body") << 4 << "mail vendor body:";
}

void TstMessageFilters::filterShowsItsMessages()
{
    QFETCH(int, filter);
    QFETCH(QString, prefix);
    MarketLocalizerToolWidget tool(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    QVERIFY2(tool.loadBase({}), qPrintable(tool.errorString()));
    tool.loaded();
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    // Checked once the window is exposed, because a label in an unshown window is never visible
    // and this would prove nothing.
    QVERIFY(!tool.infoLabel()->isVisible());
    tool.filterBox()->setCurrentIndex(filter);
    int shown = 0;
    for (int row = 0; row < tool.table()->rowCount(); ++row) {
        const QString key = tool.table()->item(row, LocalizerToolWidget::COLUMN_KEY)->text();
        QCOMPARE(!tool.table()->isRowHidden(row), key.startsWith(prefix));
        shown += tool.table()->isRowHidden(row) ? 0 : 1;
    }
    // Without a matching key the loop would pass with all rows hidden, so at least one must be
    // shown.
    QVERIFY(shown > 0);
    QVERIFY(tool.infoLabel()->isVisible());
    QVERIFY(tool.infoLabel()->text().startsWith(QStringLiteral("{{shop_name}} : ")));
}

TM_REGISTER_TEST(TstMessageFilters);
#include "tst_message_filters.moc"
