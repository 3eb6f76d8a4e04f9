#pragma once
// The statistics export's settings, kept in the application settings folder, one file per
// project ("settings_export_datas_<project key>.xml"; "settings_export_datas.xml" without a
// project): the report shown and, per report,
// the fields offered in the merchant's order, the fields checked, the creation-date interval,
// the chosen target file, the separators and the file-name pattern.
//
//   <Serializable>
//     <mTypeCurrent val="1"/>
//     <mOrders><mOrderedFields val="[...]"/>...<mFiltering><mStart val="2024-03-01"/>...</mFiltering>...</mOrders>
//     <mCustomers>...</mCustomers>
//   </Serializable>

#include "Serializable.h"

#include <QDateTime>
#include <QStringList>

class Field;

// A creation-date interval; a null date sets no bound.
class ExportFiltering : public Serializable
{
public:
    ExportFiltering() : Serializable(false) {}
    void sync() override;

    QDate mStart;
    QDate mEnd;
};

// What the merchant chose for one report.
class ExportDocumentSettings : public Serializable
{
public:
    ExportDocumentSettings() : Serializable(false) {}
    void sync() override;

    QStringList mOrderedFields;
    QStringList mSelectedFields;
    ExportFiltering mFiltering;
    QString mLastExportedFile;
    QString mSeparator = QStringLiteral(",");
    QString mNumberDecimalSeparator = QStringLiteral(".");
    // Kept in the file, used by nothing.
    QString mPathExport;
    // Empty: the default pattern (DEFAULT_PATTERN).
    QString mPatternFilename;
};

class ExportGlobalSettings : public Serializable
{
public:
    enum TypeReport { TYPE_REPORT_ORDERS = 1, TYPE_REPORT_CUSTOMERS = 2 };

    static const QString FILE_NAME;       // "settings_export_datas.xml"
    static const QString DEFAULT_PATTERN; // "{date}_{type_report}_my_report"

    ExportGlobalSettings() : Serializable(false) {}
    void sync() override;

    // The settings of a report type; null for another type.
    ExportDocumentSettings* settings(int type);
    const ExportDocumentSettings* settings(int type) const;
    // The file of the active project in the application settings folder.
    static QString filePath();
    // The pattern's file name at `now`: "{date}" as "yyyy-MM-dd hh_mm", "{type_report}" as
    // "orders" or "customers" (empty for another type), then ".csv".
    static QString computeFilename(const QString& pattern, int type, const QDateTime& now);

    int mTypeCurrent = TYPE_REPORT_ORDERS;
    ExportDocumentSettings mOrders;
    ExportDocumentSettings mCustomers;
};

// One entry of the field list while it is ordered: a field of the report's main table, or an
// address keyword (then mField is null and mName holds it).
class FieldItemWrapperSorting
{
public:
    const Field* mField = nullptr;
    QString mName;
    const ExportDocumentSettings* mSettings = nullptr;

    // The field's own name, else the keyword.
    QString nameSort() const;
    // The entry's place in the settings' ordered fields (-1 when absent).
    int rank() const;
};
