/*
 * Holds the choices made for each report, finds the settings file they belong in and builds the
 * name of an exported file. The global settings contain one document settings object per report,
 * each with its own filtering, and sync() on the outer object hands the nested ones to the context
 * as members. The sorting wrapper looks up a field's place in those same settings.
 */
#include "ExportGlobalSettings.h"

#include "ApplicationUtils.h"
#include "Field.h"
#include "Project.h"


#include <QDateTime>

const QString ExportGlobalSettings::FILE_NAME = QStringLiteral("settings_export_datas.xml");
const QString ExportGlobalSettings::DEFAULT_PATTERN = QStringLiteral("{date}_{type_report}_my_report");

void ExportFiltering::sync()
{
    SContext::syncMember(context(), QStringLiteral("start"), mStart);
    SContext::syncMember(context(), QStringLiteral("end"), mEnd);
}

void ExportDocumentSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("ordered_fields"), mOrderedFields);
    SContext::syncMember(context(), QStringLiteral("selected_fields"), mSelectedFields);
    SContext::syncMember(context(), QStringLiteral("filtering"), mFiltering);
    SContext::syncMember(context(), QStringLiteral("last_exported_file"), mLastExportedFile);
    SContext::syncMember(context(), QStringLiteral("path_export"), mPathExport);
    SContext::syncMember(context(), QStringLiteral("pattern_filename"), mPatternFilename);
    SContext::syncMember(context(), QStringLiteral("separator"), mSeparator);
    SContext::syncMember(context(), QStringLiteral("number_decimal_separator"), mNumberDecimalSeparator);
}

void ExportGlobalSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("type_current"), mTypeCurrent);
    SContext::syncMember(context(), QStringLiteral("orders"), mOrders);
    SContext::syncMember(context(), QStringLiteral("customers"), mCustomers);
}

ExportDocumentSettings* ExportGlobalSettings::settings(int type)
{
    // The pointer leads into this object: changes made through it are changes to these settings,
    // and it must not outlive them.
    if (type == TYPE_REPORT_ORDERS)
        return &mOrders;
    if (type == TYPE_REPORT_CUSTOMERS)
        return &mCustomers;
    return nullptr;
}

const ExportDocumentSettings* ExportGlobalSettings::settings(int type) const
{
    // The other overload modifies nothing, so const can be cast away to share its choice; the
    // result is const again.
    return const_cast<ExportGlobalSettings*>(this)->settings(type);
}

QString ExportGlobalSettings::filePath()
{
    // Each project its own choices: a target file or separators chosen for one shop are not
    // another shop's.
    const QString key = Project::instance() ? Project::instance()->settingsKey() : QString();
    // Reached without a project and also with a project whose key is empty. Folder and name are
    // joined as they are, with no separator put between them.
    if (key.isEmpty())
        return ApplicationUtils::pathApplicationSettings() + FILE_NAME;
    QString name = FILE_NAME;
    // Inserted before the last dot to keep the extension: the key "shop1" gives
    // "settings_export_datas_shop1.xml".
    name.insert(name.lastIndexOf(QLatin1Char('.')), QLatin1Char('_') + key);
    return ApplicationUtils::pathApplicationSettings() + name;
}

QString ExportGlobalSettings::computeFilename(const QString& pattern, int type, const QDateTime& now)
{
    // The default pattern for orders on 1 March 2024 at 09:05 gives "2024-03-01
    // 09_05_orders_my_report.csv". The time has an underscore because Windows forbids a colon in
    // file names. An empty pattern gives just ".csv", so the default has to be chosen before the
    // call.
    QString name = pattern;
    name.replace(QStringLiteral("{date}"), now.toString(QStringLiteral("yyyy-MM-dd hh_mm")));
    const QString report = type == TYPE_REPORT_ORDERS ? QStringLiteral("orders")
        : type == TYPE_REPORT_CUSTOMERS              ? QStringLiteral("customers")
                                                     : QString();
    name.replace(QStringLiteral("{type_report}"), report);
    return name + QStringLiteral(".csv");
}

QString FieldItemWrapperSorting::nameSort() const
{
    return mField ? mField->name() : mName;
}

int FieldItemWrapperSorting::rank() const
{
    // Searches the list at each call. The -1 of an unlisted entry, or of one without settings, is
    // lower than any real place.
    return mSettings ? mSettings->mOrderedFields.indexOf(nameSort()) : -1;
}
