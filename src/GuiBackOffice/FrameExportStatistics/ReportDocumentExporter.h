#pragma once
// Writes one CSV report of the shop's orders or customers: the rows of the report's main table
// created in a date interval (the whole first and last days included), one line per row in id
// order, one column per chosen field; an address keyword expands into the eight postal-address
// fields of the customer's address of that type (the last one when there are several), so
// every line has the header's columns. The rows are streamed from the local database, never
// held; nothing in the database changes.
//
// The file (opened in a spreadsheet):
// - UTF-8, lines ending in "\n", a header line of the columns' titles (the lists' titles of the
//   fields, a readable one for the others; "Delivery address: City" for an address field),
//   the cells of a line separated by the value separator ("," or ";"), none after the last;
// - an order's status and payment as the orders list shows them, in the program's language
//   (a text; "" for none), not their codes;
// - texts and date-times in double quotes, an inner double quote doubled (RFC 4180), line
//   breaks kept inside the quotes; a text starting with "=", "+", "-", "@", a tab or a carriage
//   return gets a leading "'" so that no spreadsheet runs it as a formula;
// - numbers bare, decimals with the chosen decimal separator (never the value separator), an
//   order's amounts rounded to its currency's decimals;
//   booleans "true" / "false"; date-times "yyyy-MM-dd hh:mm" local time; a null number or
//   date-time an empty cell, an empty or null text "".
//
//   ReportDocumentExporter exporter(&file, model, ExportGlobalSettings::TYPE_REPORT_ORDERS,
//                                   fields, orders, ",", ".");
//   exporter.setFiltering_settings(settings);
//   if (exporter.readRecords() && exporter.write()) ... exporter.count() rows written

#include "ErrorableCode.h"
#include "ExportGlobalSettings.h"
#include "FieldTypeDef.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Field;
class LocalSqlDatabase;
class NetSqlDatabase;
class NetSqlTable;
class QIODevice;
class SqlRowReader;
class QSqlQuery;

// One column group of a report: a field of the main table, or an address keyword with its
// address fields (then `addressType` holds the address type).
class ItemFieldExport
{
public:
    QString name() const;
    // The field's name, else the keyword without "@address_" ("billing", "delivery").
    QString friendLyName() const;

    QString mName;
    const Field* mField = nullptr;
    QList<const Field*> mAddressFields;
    QVariant mAddressType;
    // The words the list shows for a coded value of the field (an order's status), if it has any.
    QString (*mWords)(const QVariant& code) = nullptr;
};

class ReportDocumentExporter
{
public:
    static const QString KEYWORD_BILLING_ADDRESS;  // "@address_billing"
    static const QString KEYWORD_DELIVERY_ADDRESS; // "@address_delivery"

    // `device` stays open (and belongs to the caller) until the exporter is destroyed. Names
    // that are neither a field of `mainTable` nor a keyword, and the fields whose values the
    // program never shows (password hashes), are left out.
    ReportDocumentExporter(QIODevice* device, const NetSqlDatabase* model, ExportGlobalSettings::TypeReport type,
                           const QStringList& fields, const NetSqlTable* mainTable, const QString& separator,
                           const QString& decimalSeparator);
    ~ReportDocumentExporter();

    // The interval is the settings' filtering.
    void setFiltering_settings(const ExportDocumentSettings& settings);
    // Fixes the interval (no start: 1970-01-01; no end: tomorrow) and counts its rows; false
    // (errorMessage()) when the database can't be read.
    bool readRecords();
    // The header and one line per row of the interval; false (errorMessage()) when the
    // database can't be read or the device refuses the text. count() is then the rows written.
    bool write();
    int count() const { return mCount; }
    // The failure's text (for the log), and what stopped it (SQLite's code with it, see
    // SqliteFailure), for the merchant.
    QString errorMessage() const { return mError; }
    ErrorableCode errorCause() const { return mCause; }

    // The columns (after readRecords, the identifier column it may add).
    const QList<ItemFieldExport>& items() const { return mItems; }
    // The interval's bounds in msecs since the epoch: [start, end).
    qint64 startBound() const;
    qint64 endBound() const;

    // The text of one cell; a decimal is rounded to `decimals` when it is not negative.
    QString formatValue(const QVariant& value, FieldTypeDef::FieldType type, int decimals = -1) const;

    // The title of a field of `table` (its label, else its name made readable: "type_delivery"
    // gives "Type delivery"), of an address keyword ("Delivery address") and of an address
    // keyword's field ("Delivery address: City").
    static QString fieldTitle(const NetSqlTable* table, const QString& name);
    static QString keywordTitle(const QString& keyword);
    static QString addressFieldTitle(const QString& keyword, const QString& field);

private:
    ReportDocumentExporter(const ReportDocumentExporter&) = delete;
    ReportDocumentExporter& operator=(const ReportDocumentExporter&) = delete;

    class LocalTimeFormatter;

    QString mainSql(bool count) const;
    bool fail(const QString& message, const ErrorableCode& cause = ErrorableCode());
    // The same for a query that failed.
    bool failQuery(const QString& step, const QSqlQuery& query);
    // Appends the UTF-8 text of one cell to `line`, as formatValue gives it.
    void appendValue(QByteArray& line, const QVariant& value, FieldTypeDef::FieldType type, int decimals,
                     LocalTimeFormatter& times) const;
    // The same for a cell of the row `row` is on, read in place.
    void appendCell(QByteArray& line, const SqlRowReader& row, int column, FieldTypeDef::FieldType type, int decimals,
                    LocalTimeFormatter& times) const;
    // A decimal, rounded to `decimals` when it is not negative.
    void appendAmount(QByteArray& line, double number, int decimals) const;

    QByteArray mSeparator;
    QByteArray mDecimalSeparator;
    QIODevice* mDevice;
    const NetSqlTable* mMainTable;
    ExportDocumentSettings mSettings;
    ExportGlobalSettings::TypeReport mType;
    QList<ItemFieldExport> mItems;
    int mCount = 0;
    const LocalSqlDatabase* mDatabase;
    QString mError;
    ErrorableCode mCause;
};
