// The CSV report of orders and customers over a fixture of awkward values: quotes, line
// breaks, cells a spreadsheet would run as formulas, booleans, a "," decimal under ";",
// nulls, empty texts, two addresses of one type, rows at the first and last second of the
// interval, a cancelled order. Each file is compared with its golden copy and read back by
// Python's csv module, which must find every value exactly, the statuses as the orders list shows
// them, and as many cells in each line as the header names. Also the export settings' stored
// form and file names.
#include "FreshShop.h"
#include "ShopOrders.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "CurrencyUtils.h"
#include "DocumentDef.h"
#include "ExportGlobalSettings.h"
#include "ReportDocumentExporter.h"
#include "TableCustomerAddress.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTranslator>

namespace {

// Both days belong to the interval. The fixture puts rows at its first second (March 1, 00:00:00)
// and its last (March 31, 23:59:59), which reports must hold, and others one second before it and
// at midnight after it, which they must not.
const QDate REPORT_FIRST_DAY(2024, 3, 1);
const QDate REPORT_LAST_DAY(2024, 3, 31);

// The rows Python's csv module reads from `path` with `delimiter` (each row's cells).
QList<QStringList> csvRowsReadByPython(const QString& path, const QString& delimiter, QString* error)
{
    // The script gets its path and delimiter as separate arguments, with no shell between, so
    // neither needs quoting. newline='' leaves line breaks inside cells to the csv module, and
    // strict=True turns bad quoting into an error instead of a lenient guess.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))\n"),
                  path, delimiter});
    QList<QStringList> rows;
    // Covers a Python that does not start, one that runs past 30 seconds and a script that raises.
    // The message joins Python's own traceback with Qt's reason, as either may be the useful one.
    // On success `error` is left untouched, so the caller must pass it in empty.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QStringLiteral("python3: ") + QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return rows;
    }
    // json.dumps escapes non-ASCII characters by default, so the output does not depend on the
    // locale Python runs in. csv.reader gives every cell as a string, so toString() loses nothing.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

const NetSqlTable* reportTable(DocumentID::TypeDocument type)
{
    return db()->base_modele()->documentDef(type)->mainTable();
}

// Writes a report to `path`; false with the exporter's error.
bool exportReport(const QString& path, ExportGlobalSettings::TypeReport type, const QStringList& fields,
                  const QString& separator, const QString& decimal, int* count, QString* error)
{
    // The file is local, so it is closed and flushed on return, before a caller reads it back. The
    // exporter works through a pointer to it and is declared later, hence destroyed first.
    QFile file(path);
    // This return leaves `count` as the caller set it; further down both `count` and `error` are
    // filled whether or not the export succeeds.
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The report type and the table go to the exporter as two separate arguments and have to
    // agree. Any type other than orders is taken here as the customers report.
    const DocumentID::TypeDocument document = type == ExportGlobalSettings::TYPE_REPORT_ORDERS
        ? MarketDatabaseModel::DOCUMENT_ORDER
        : MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT;
    ReportDocumentExporter exporter(&file, db()->base_modele(), type, fields, reportTable(document), separator, decimal);
    ExportDocumentSettings settings;
    settings.mFiltering.mStart = REPORT_FIRST_DAY;
    settings.mFiltering.mEnd = REPORT_LAST_DAY;
    exporter.setFiltering_settings(settings);
    // The records are read before anything is written, and a failed read skips write(), so the
    // error then tells of the read.
    const bool done = exporter.readRecords() && exporter.write();
    *count = exporter.count();
    *error = exporter.errorMessage();
    return done;
}

// The cell of `field` in the orders report of an order of its own day whose `field` holds the
// SQL literal `stored`, in `currency`; the order is removed again.
QByteArray exportedCell(const QString& field, const QString& stored, const QString& currency)
{
    // Out of the other reports' intervals.
    const QDate day(2030, 6, 1);
    // The order is first saved the normal way with plain values; the odd one is put in afterwards
    // by SQL. Its day holds no other row, so the export below has one line after the header.
    const long long id = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("odd")},
                                        {TableOrder::F_CURRENCY, currency}});
    if (id <= 0 || !setCreationTime(TableOrder::TABLE_NAME, id, QDateTime(day, QTime(12, 0))))
        return "order not saved";
    const NetSqlTable* orders = reportTable(MarketDatabaseModel::DOCUMENT_ORDER);
    QSqlQuery update(db()->database());
    const QString idName = orders->fieldId()->sqlName();
    // `stored` is pasted in as SQL, not bound, because the literal itself chooses what SQLite is
    // given: '12abc' is text, 2.7 a real, x'41' a blob, NULL nothing. The first arg() call fills
    // %1 to %4 at once and the second puts the id in %5, so a literal must not hold a marker such
    // as %1: the id would go there instead.
    if (!update.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
                         .arg(orders->sqlName(), orders->getField(field)->sqlName(), stored, idName)
                         .arg(id)))
        return update.lastError().text().toUtf8();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Only one field is asked for. The exporter adds the identifier as last column, so the line
    // has the form cell;id.
    ReportDocumentExporter exporter(&buffer, db()->base_modele(), ExportGlobalSettings::TYPE_REPORT_ORDERS, {field},
                                    orders, QStringLiteral(";"), QStringLiteral(","));
    ExportDocumentSettings settings;
    settings.mFiltering.mStart = day;
    settings.mFiltering.mEnd = day;
    exporter.setFiltering_settings(settings);
    // The result is kept rather than returned at once, so that the DELETE below runs after a
    // failed export too.
    const bool written = exporter.readRecords() && exporter.write();
    const QByteArray line = buffer.data().split('\n').value(1);
    update.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(orders->sqlName(), idName).arg(id));
    // For an order with id 7 the line "Cheque";7 loses its last two characters and "Cheque"
    // remains, quotes included. The ending also proves that the line is this order's.
    const QByteArray end = ';' + QByteArray::number(id);
    // Failures come back as text in place of the cell, so the caller's comparison fails and prints
    // the reason as the actual value.
    if (!written || !line.endsWith(end))
        return "not written: " + line;
    return line.left(line.size() - end.size());
}

} // namespace

// Qt Test runs initTestCase() first, then the slots in the order declared, each with its _data()
// table, and cleanupTestCase() last. They share one shop, filled once: the expected reports name
// rows by the ids 1 to 3, so a test that adds an order inside March 2024 or a customer would break
// others. exportedCell() therefore uses a day in 2030 and deletes its order.
class TestReportExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void reports_data();
    void reports();
    void cellFormats_data();
    void cellFormats();
    void cellsStoredAsAnotherKind_data();
    void cellsStoredAsAnotherKind();
    void amountsRoundedOnTheirDecimalValue_data();
    void amountsRoundedOnTheirDecimalValue();
    void identifierColumnAndUnknownNames();
    void emptyIntervalWritesHeaderOnly();
    void refusedWriteIsReported();
    void settingsRoundTrip();
    void fileNamePattern_data();
    void fileNamePattern();

private:
    QTemporaryDir mDir;
    // The application keeps only a pointer to an installed translator, so it has to live as long
    // as the tests and is a member, not a local of initTestCase().
    QTranslator mEnglish;
};

void TestReportExport::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    // The headers as a merchant reads them.
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    // Installed before the first export, since the expected headers and status words, such as
    // "Cancelled", are the English ones.
    QCoreApplication::installTranslator(&mEnglish);
    const auto at = [](const QDate& day, const QTime& time) { return QDateTime(day, time); };
    struct Customer
    {
        QString fullname, email;
        QDateTime created;
    };
    // The first three customers fall inside the interval and the fourth at the first moment after
    // it. Between them the names and emails start with =, +, - and @, which the report must put
    // behind an apostrophe, and the first name holds quotes, which it must double.
    const QList<Customer> customers = {
        {"Ann \"The Boss\" Martin", "ann@example.com", at(REPORT_FIRST_DAY, QTime(0, 0))},
        {"=HYPERLINK(\"http://x\")", "+33 evil@example.com", at(REPORT_LAST_DAY, QTime(23, 59, 59))},
        {"-Minus", "@at@example.com", at(REPORT_FIRST_DAY, QTime(12, 0))},
        {"Outside", "late@example.com", at(REPORT_LAST_DAY.addDays(1), QTime(0, 0))},
    };
    QList<long long> ids;
    // Saving in this order in a fresh shop gives the ids 1, 2, 3 that the expected tables contain.
    // They are also collected to attach the addresses below.
    for (const Customer& customer : customers) {
        const long long id = saveCustomer(customer.fullname, customer.email);
        QVERIFY(id > 0 && setCreationTime(TableCustomer::TABLE_NAME, id, customer.created));
        ids << id;
    }
    // Two delivery addresses: the last one is the customer's; a line break and a tab in texts.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, ids.at(0), TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_FULLNAME, "Ann"}, {TablePostalAddress::F_STREET1, "Old street"}}) > 0);
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, ids.at(0), TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_FULLNAME, "Ann"},
                         {TablePostalAddress::F_STREET1, "1 Rue \"Neuve\""},
                         {TablePostalAddress::F_STREET2, "Bât. B\nEscalier 3"},
                         {TablePostalAddress::F_CITY, "Paris"},
                         {TablePostalAddress::F_ZIPCODE, "75001"},
                         {TablePostalAddress::F_COUNTRY, "FR"},
                         {TablePostalAddress::F_PHONE, "+33 1 23 45 67 89"}}) > 0);
    // This customer has only a billing address and the third has none: their missing addresses
    // must still fill their columns with empty cells. The city "-12" looks like a number but is a
    // text, so it is expected as '-12, while the negative amount of an order stays bare.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, ids.at(1), TablePostalAddress::TYPE_ADRESS_BILLING,
                        {{TablePostalAddress::F_STREET1, "\tTabbed"}, {TablePostalAddress::F_CITY, "-12"},
                         {TablePostalAddress::F_STATE, ""}}) > 0);

    struct Order
    {
        QMap<QString, QVariant> values;
        QDateTime created;
    };
    // The amounts check that 1234.56 keeps its cents, that -5.0 gets no needless decimals and that
    // 100000001 is not written with an exponent. Order B-2 has no status and no invoice flag set:
    // the report gives an empty cell for the first and "false" for the second. It was created 59
    // seconds before =1+1 but is expected after it, so the rows follow the ids, not the times.
    const QList<Order> orders = {
        {{{TableOrder::F_ORDER_IDENTIFIER, "A-1"}, {TableOrder::F_TOTAL_PAID, 1234.56},
          {TableOrder::F_CURRENCY, "EUR"}, {TableOrder::F_STATUT_ORDER, 3},
          {TableOrder::F_ORDER_INVOICE_AVAILABLE, true},
          {TableOrder::F_ORDER_EXTRA_INFOS_VENDOR, "Line one\nLine \"two\", with ; and ,"}},
         at(REPORT_FIRST_DAY, QTime(0, 0))},
        {{{TableOrder::F_ORDER_IDENTIFIER, "=1+1"}, {TableOrder::F_TOTAL_PAID, -5.0},
          {TableOrder::F_STATUT_ORDER, int(TableOrder::CANCELED)},
          {TableOrder::F_ORDER_INVOICE_AVAILABLE, false}, {TableOrder::F_ORDER_EXTRA_INFOS_VENDOR, ""}},
         at(REPORT_LAST_DAY, QTime(23, 59, 59))},
        {{{TableOrder::F_ORDER_IDENTIFIER, "B-2"}, {TableOrder::F_TOTAL_PAID, 100000001.0},
          {TableOrder::F_CURRENCY, "USD"}, {TableOrder::F_EMAIL, "\rcarriage@example.com"}},
         at(REPORT_LAST_DAY, QTime(23, 59))},
        {{{TableOrder::F_ORDER_IDENTIFIER, "too early"}}, at(REPORT_FIRST_DAY.addDays(-1), QTime(23, 59, 59))},
        {{{TableOrder::F_ORDER_IDENTIFIER, "too late"}}, at(REPORT_LAST_DAY.addDays(1), QTime(0, 0))},
    };
    for (const Order& order : orders) {
        const long long id = saveOrder(-1, order.values);
        QVERIFY(id > 0 && setCreationTime(TableOrder::TABLE_NAME, id, order.created));
    }
}

void TestReportExport::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&mEnglish);
    // The project is closed while its directory still exists; mDir removes that only when the test
    // object is destroyed.
    ProjectShop::instance()->closeProject();
}

void TestReportExport::reports_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QList<QStringList>>("cells"); // what a spreadsheet reader finds, header first
    const QString ext = ReportDocumentExporter::KEYWORD_DELIVERY_ADDRESS;
    // The identifier is not among the fields, so its column comes last. Creation times lose their
    // seconds: 23:59:59 reads 23:59. The amount 1234,56 can stay unquoted because the separator is
    // ";"; with "," it would split into two cells.
    QTest::newRow("orders, ';' with ',' decimals")
        << int(ExportGlobalSettings::TYPE_REPORT_ORDERS)
        << QStringList{NetSqlTable::RESERVED_TIME_CREATION, TableOrder::F_ORDER_IDENTIFIER, TableOrder::F_EMAIL,
                       TableOrder::F_TOTAL_PAID, TableOrder::F_CURRENCY, TableOrder::F_STATUT_ORDER,
                       TableOrder::F_ORDER_INVOICE_AVAILABLE, TableOrder::F_ORDER_EXTRA_INFOS_VENDOR}
        << ";" << "," << "orders_report.csv"
        << QList<QStringList>{
               {"Creation date", "Order number", "Email", "Total amount", "Currency", "Order status",
                "Invoice available", "Information for the customer", "Id"},
               {"2024-03-01 00:00", "A-1", "", "1234,56", "EUR", "Payment accepted", "true", "Line one\nLine \"two\", with ; and ,", "1"},
               {"2024-03-31 23:59", "'=1+1", "", "-5", "", "Cancelled", "false", "", "2"},
               {"2024-03-31 23:59", "B-2", "'\rcarriage@example.com", "100000001", "USD", "", "false", "", "3"}};
    // The identifier is asked for in second place, so it stays there and is not added again at the
    // end. Each address keyword unfolds into eight columns, and the password and the unknown name
    // into none: 3 + 8 + 8 = 19 cells a line.
    QTest::newRow("customers, ',' with '.' decimals, addresses")
        << int(ExportGlobalSettings::TYPE_REPORT_CUSTOMERS)
        << QStringList{TableCustomer::F_FULLNAME, NetSqlTable::ID_MAIN_NAME, TableCustomer::F_EMAIL, ext,
                       ReportDocumentExporter::KEYWORD_BILLING_ADDRESS, TableCustomer::F_PWD, "no_such_field"}
        << "," << "." << "customers_report.csv"
        << QList<QStringList>{
               {"Full name", "Id", "Email", "Delivery address: Full name", "Delivery address: Street", "Delivery address: Street (second line)",
                "Delivery address: City", "Delivery address: State", "Delivery address: Zip code", "Delivery address: Country", "Delivery address: Phone",
                "Billing address: Full name", "Billing address: Street", "Billing address: Street (second line)", "Billing address: City", "Billing address: State",
                "Billing address: Zip code", "Billing address: Country", "Billing address: Phone"},
               {"Ann \"The Boss\" Martin", "1", "ann@example.com", "Ann", "1 Rue \"Neuve\"", "Bât. B\nEscalier 3",
                "Paris", "", "75001", "FR", "'+33 1 23 45 67 89", "", "", "", "", "", "", "", ""},
               {"'=HYPERLINK(\"http://x\")", "2", "'+33 evil@example.com", "", "", "", "", "", "", "", "", "",
                "'\tTabbed", "", "'-12", "", "", "", ""},
               {"'-Minus", "3", "'@at@example.com", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}};
}

void TestReportExport::reports()
{
    QFETCH(int, type);
    QFETCH(QStringList, fields);
    QFETCH(QString, separator);
    QFETCH(QString, decimal);
    QFETCH(QString, golden);
    QFETCH(QList<QStringList>, cells);
    const QString path = mDir.filePath(golden);
    int count = 0;
    QString error;
    QVERIFY2(exportReport(path, ExportGlobalSettings::TypeReport(type), fields, separator, decimal, &count, &error),
             qPrintable(error));
    // count() is the number of records, without the header, which is the first entry of `cells`.
    QCOMPARE(count, cells.size() - 1);
   
    // The golden copy pins what reading back cannot show: Python returns the same cell whether or
    // not it was quoted.
    const QByteArray written = readFile(path);
    const QByteArray expected = readFile(QStringLiteral(TM_ORDERS_TEST_DATA "/") + golden);
    QVERIFY2(!expected.isEmpty(), qPrintable(golden));
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));

    // `error` was last set by exportReport(), so the check below also requires that a successful
    // export leaves no message.
    const QList<QStringList> read = csvRowsReadByPython(path, separator, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Checked before the loop, as read.at(row) would assert on a missing row.
    QCOMPARE(read.size(), cells.size());
    for (int row = 0; row < cells.size(); ++row) {
        // As many cells as the header names: no empty column after the last.
        QCOMPARE(read.at(row).size(), read.first().size());
        QCOMPARE(read.at(row), cells.at(row));
    }
}

void TestReportExport::cellFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cell");
    QTest::newRow("quote doubled") << QVariant("say \"hi\"") << int(FieldTypeDef::TypeVarchar) << "\"say \"\"hi\"\"\"";
    // The value is a\"b. CSV has no backslash escape, so only the quote is doubled and the
    // backslash passes through.
    QTest::newRow("backslash kept alone") << QVariant("a\\\"b") << int(FieldTypeDef::TypeText) << "\"a\\\"\"b\"";
    QTest::newRow("formula") << QVariant("=SUM(A1)") << int(FieldTypeDef::TypeText) << "\"'=SUM(A1)\"";
    QTest::newRow("at sign") << QVariant("@cmd") << int(FieldTypeDef::TypeVarchar) << "\"'@cmd\"";
    QTest::newRow("inner equals stays") << QVariant("a=b") << int(FieldTypeDef::TypeVarchar) << "\"a=b\"";
    QTest::newRow("empty text") << QVariant("") << int(FieldTypeDef::TypeVarchar) << "\"\"";
    // The apostrophe is for texts only; on a number it would make the spreadsheet read a text.
    QTest::newRow("negative number stays a number") << QVariant(-3) << int(FieldTypeDef::TypeInt) << "-3";
    // A null number or date is an empty cell without quotes, while an empty text above is a pair
    // of quotes.
    QTest::newRow("null number") << QVariant(QVariant::Double) << int(FieldTypeDef::TypeDouble) << "";
    QTest::newRow("decimal") << QVariant(0.1) << int(FieldTypeDef::TypeDouble) << "0,1";
    QTest::newRow("null date-time") << QVariant(QVariant::LongLong) << int(FieldTypeDef::TypeDateTime) << "";
    QTest::newRow("boolean") << QVariant(true) << int(FieldTypeDef::TypeBool) << "true";
}

void TestReportExport::cellFormats()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, cell);
    QBuffer buffer;
    // The buffer is never opened and the field list is empty: formatValue() is called alone,
    // without readRecords() or write().
    ReportDocumentExporter exporter(&buffer, db()->base_modele(), ExportGlobalSettings::TYPE_REPORT_ORDERS, {},
                                    reportTable(MarketDatabaseModel::DOCUMENT_ORDER), QStringLiteral(";"),
                                    QStringLiteral(","));
    QCOMPARE(exporter.formatValue(value, FieldTypeDef::FieldType(type)), cell);
}

// What SQLite holds in a column is not always of the field's kind (an older program, an edit by
// hand): each cell is written as the field's kind reads it.
void TestReportExport::cellsStoredAsAnotherKind_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::addColumn<QByteArray>("cell");
    // A text that is not a number as a whole counts as 0; its leading 12 is not taken.
    QTest::newRow("text in an amount") << TableOrder::F_TOTAL_PAID << "'12abc'" << QByteArray("0");
    // A status is written in words, as the list shows it.
    QTest::newRow("real in a status") << TableOrder::F_STATUT_ORDER << "2.7" << QByteArray("\"Payment accepted\"");
    // A number without a known status stays visible in the cell instead of giving an empty one.
    QTest::newRow("unknown status") << TableOrder::F_STATUT_ORDER << "12" << QByteArray("\"Unknown status (12)\"");
    QTest::newRow("null status") << TableOrder::F_STATUT_ORDER << "NULL" << QByteArray("\"\"");
    QTest::newRow("payment") << TableOrder::F_TYPE_PAYMENT << "'check'" << QByteArray("\"Cheque\"");
    // As with amounts, the leading 1 does not count, so the text is false. A null is false too,
    // not an empty cell.
    QTest::newRow("text in a boolean") << TableOrder::F_ORDER_INVOICE_AVAILABLE << "'1yes'" << QByteArray("false");
    QTest::newRow("null boolean") << TableOrder::F_ORDER_INVOICE_AVAILABLE << "NULL" << QByteArray("false");
    QTest::newRow("null text") << TableOrder::F_ORDER_IDENTIFIER << "NULL" << QByteArray("\"\"");
    QTest::newRow("number in a text") << TableOrder::F_ORDER_IDENTIFIER << "12.5" << QByteArray("\"12.5\"");
    // The outer apostrophes belong to the SQL literal; the one in the cell is added by the export
    // because the text starts with "-". The three quotes at the end are the doubled inner quote
    // and the closing one.
    QTest::newRow("text other than ASCII") << TableOrder::F_ORDER_IDENTIFIER << "'-Crème \"brûlée\"'"
                                           << QByteArray("\"'-Crème \"\"brûlée\"\"\"");
    QTest::newRow("blob in a text") << TableOrder::F_ORDER_IDENTIFIER << "x'41422243'" << QByteArray("\"AB\"\"C\"");
}

void TestReportExport::cellsStoredAsAnotherKind()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QByteArray, cell);
    QCOMPARE(exportedCell(field, stored, QStringLiteral("EUR")), cell);
}

void TestReportExport::amountsRoundedOnTheirDecimalValue_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::addColumn<QByteArray>("cell");
    // Each a hair under its half as a double: rounded on the double, 1.005 gave 1.00.
    QTest::newRow("1.005 EUR") << "EUR" << "1.005" << QByteArray("1,01");
    QTest::newRow("10.075 EUR") << "EUR" << "10.075" << QByteArray("10,08");
    // Halves go away from zero, so a negative amount mirrors the positive one: -10,08, not -10,07.
    QTest::newRow("-10.075 EUR") << "EUR" << "-10.075" << QByteArray("-10,08");
    QTest::newRow("2.675 EUR") << "EUR" << "2.675" << QByteArray("2,68");
    // The currency sets the number of decimals: three for KWD, so 1.0005 becomes 1,001, and none
    // for JPY below.
    QTest::newRow("1.0005 KWD") << "KWD" << "1.0005" << QByteArray("1,001");
    // 2.5 is exact as a double, so this row checks the rule itself: 3, where rounding to the even
    // neighbour would give 2.
    QTest::newRow("2.5 JPY") << "JPY" << "2.5" << QByteArray("3");
    // Rounds to zero, which must lose its minus sign as well.
    QTest::newRow("-0.004 EUR") << "EUR" << "-0.004" << QByteArray("0");
}

// An order's amount is written in its currency's decimals by the rule the lists show it with.
void TestReportExport::amountsRoundedOnTheirDecimalValue()
{
    QFETCH(QString, currency);
    QFETCH(QString, stored);
    QFETCH(QByteArray, cell);
    QCOMPARE(exportedCell(TableOrder::F_TOTAL_PAID, stored, currency), cell);
    // A cell written from a value, as the page's preview writes it.
    QBuffer buffer;
    ReportDocumentExporter exporter(&buffer, db()->base_modele(), ExportGlobalSettings::TYPE_REPORT_ORDERS, {},
                                    reportTable(MarketDatabaseModel::DOCUMENT_ORDER), QStringLiteral(";"),
                                    QStringLiteral(","));
    // There is no order row here to take the currency from, so its decimals are passed in. The
    // result must match the cell exported from the database above.
    QCOMPARE(exporter.formatValue(stored.toDouble(), FieldTypeDef::TypeDouble, CurrencyUtils::currencyDecimals(currency)),
             QString::fromLatin1(cell));
}

// Without the identifier it comes last; names of nothing, and the password hash, give nothing.
void TestReportExport::identifierColumnAndUnknownNames()
{
    const QString path = mDir.filePath(QStringLiteral("ids.csv"));
    int count = 0;
    QString error;
    QVERIFY2(exportReport(path, ExportGlobalSettings::TYPE_REPORT_CUSTOMERS, {"nothing", TableCustomer::F_PWD}, ",", ".",
                          &count, &error),
             qPrintable(error));
    // The header is quoted and the ids are bare, and the last line ends with a line break too. The
    // fourth customer is missing because of its date.
    QCOMPARE(readFile(path), QByteArray("\"Id\"\n1\n2\n3\n"));
}

void TestReportExport::emptyIntervalWritesHeaderOnly()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ReportDocumentExporter exporter(&buffer, db()->base_modele(), ExportGlobalSettings::TYPE_REPORT_ORDERS,
                                    {TableOrder::F_ORDER_IDENTIFIER}, reportTable(MarketDatabaseModel::DOCUMENT_ORDER),
                                    QStringLiteral(","), QStringLiteral("."));
    ExportDocumentSettings settings;
    settings.mFiltering.mStart = QDate(2000, 1, 1);
    settings.mFiltering.mEnd = QDate(2000, 1, 2);
    exporter.setFiltering_settings(settings);
    // An interval without orders is a success, not an error; count() must then stay 0 after
    // write() as well, as the header is not a record.
    QVERIFY(exporter.readRecords());
    QCOMPARE(exporter.count(), 0);
    QVERIFY(exporter.write());
    QCOMPARE(exporter.count(), 0);
    QCOMPARE(buffer.data(), QByteArray("\"Order number\",\"Id\"\n"));
}

// A device that refuses the text (a full disk) makes write() fail with the reason.
void TestReportExport::refusedWriteIsReported()
{
    // On Linux /dev/full opens normally and fails each write with "no space left". Unbuffered,
    // because otherwise QFile could accept the text and meet the failure only at a later flush,
    // after write() had returned.
    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ReportDocumentExporter exporter(&full, db()->base_modele(), ExportGlobalSettings::TYPE_REPORT_ORDERS,
                                    {TableOrder::F_ORDER_IDENTIFIER}, reportTable(MarketDatabaseModel::DOCUMENT_ORDER),
                                    QStringLiteral(","), QStringLiteral("."));
    // Reading has to succeed first, so that the failure checked next comes from the device.
    QVERIFY(exporter.readRecords());
    QVERIFY(!exporter.write());
    QVERIFY2(!exporter.errorMessage().isEmpty(), "no reason given");
}

void TestReportExport::settingsRoundTrip()
{
    const QString path = mDir.filePath(ExportGlobalSettings::FILE_NAME);
    ExportGlobalSettings settings;
    settings.mTypeCurrent = ExportGlobalSettings::TYPE_REPORT_CUSTOMERS;
    // The values are chosen to strain the stored form: a comma inside a field name, quotes in a
    // file path, a leap day. The orders get only a start date and the customers only an end, so a
    // mix-up of the two would show.
    settings.mOrders.mOrderedFields = QStringList{"email", "statut", "a,b"};
    settings.mOrders.mSelectedFields = QStringList{"statut"};
    settings.mOrders.mFiltering.mStart = QDate(2024, 2, 29);
    settings.mOrders.mLastExportedFile = QStringLiteral("/tmp/orders \"1\".csv");
    settings.mOrders.mSeparator = QStringLiteral(";");
    settings.mOrders.mNumberDecimalSeparator = QStringLiteral(",");
    settings.mOrders.mPatternFilename = QStringLiteral("{type_report}-{date}");
    settings.mCustomers.mFiltering.mEnd = QDate(2024, 12, 31);
    QVERIFY(settings.write(path));

    ExportGlobalSettings read;
    QVERIFY(read.read(path));
    QCOMPARE(read.toString(), settings.toString());
    // Compared one by one as well, since a value that toString() left out would be missing on both
    // sides and go unnoticed above.
    QCOMPARE(read.mOrders.mOrderedFields, settings.mOrders.mOrderedFields);
    QCOMPARE(read.mOrders.mFiltering.mStart, QDate(2024, 2, 29));
    QVERIFY(!read.mOrders.mFiltering.mEnd.isValid());
    QCOMPARE(read.mCustomers.mFiltering.mEnd, QDate(2024, 12, 31));
    const QString text = QString::fromUtf8(readFile(path));
    // Pins the stored text itself: dates as year-month-day, and an unset date written as an empty
    // value rather than left out.
    QVERIFY2(text.contains(QStringLiteral("<start val=\"2024-02-29\"/>")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("<end val=\"\"/>")), qPrintable(text));

    // A file without the customers report leaves it at its defaults; an unreadable date is none.
    writeFile(path, "<Serializable><type_current val=\"2\"/><orders><separator val=\";\"/>"
                    "<filtering><start val=\"2024-13-45\"/></filtering></orders></Serializable>");
    // A new object, so that what the file does not mention shows the defaults and not values from
    // the earlier read.
    ExportGlobalSettings partial;
    QVERIFY(partial.read(path));
    QCOMPARE(partial.mTypeCurrent, 2);
    QCOMPARE(partial.mOrders.mSeparator, QStringLiteral(";"));
    QVERIFY(!partial.mOrders.mFiltering.mStart.isValid());
    QCOMPARE(partial.mCustomers.mSeparator, QStringLiteral(","));
    QCOMPARE(partial.mCustomers.mNumberDecimalSeparator, QStringLiteral("."));
    QVERIFY(partial.mCustomers.mOrderedFields.isEmpty());
}

void TestReportExport::fileNamePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    // The time 14:07:59 becomes 14_07: seconds are dropped, not rounded, and "_" stands in for the
    // colon. The extension is added to the pattern's result.
    QTest::newRow("default, orders") << ExportGlobalSettings::DEFAULT_PATTERN << 1
                                     << "2024-03-05 14_07_orders_my_report.csv";
    QTest::newRow("default, customers") << ExportGlobalSettings::DEFAULT_PATTERN << 2
                                        << "2024-03-05 14_07_customers_my_report.csv";
    QTest::newRow("no date") << "{type_report}" << 1 << "orders.csv";
    // Each occurrence of a keyword is replaced, and one in other letter case stays as typed.
    QTest::newRow("twice, case-sensitive") << "{date}-{date}-{DATE}" << 1 << "2024-03-05 14_07-2024-03-05 14_07-{DATE}.csv";
    // A type with no name of its own replaces the keyword with nothing, so the braces do not end
    // up in the file name.
    QTest::newRow("other report type") << "x{type_report}x" << 3 << "xx.csv";
}

void TestReportExport::fileNamePattern()
{
    QFETCH(QString, pattern);
    QFETCH(int, type);
    QFETCH(QString, name);
    // The moment is passed in, so the expected names do not depend on the clock.
    QCOMPARE(ExportGlobalSettings::computeFilename(pattern, type, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59))), name);
}

TM_REGISTER_TEST(TestReportExport);
#include "tst_report_export.moc"
