/*
 * Lets the merchant set up a CSV report of orders or customers (period, fields, separators, target
 * path) and writes it. mSettings holds the choices of each report, and its mTypeCurrent selects
 * the one that the page's methods read and change. showReportSettings copies that report into the
 * widgets; saveSettings copies the widgets back and writes the settings file, so the widgets must
 * show the current report before a save. onGenerate saves first, then has ReportDocumentExporter
 * count the rows and write them through a QSaveFile, so an existing report is replaced only once
 * the new one is complete.
 */
#include "WidgetExportStatistics.h"
#include "ui_WidgetExportStatistics.h"

#include "ApplicationUtils.h"
#include "DateEdit.h"
#include "DocumentDef.h"
#include "FieldReportListWidget.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "ReportDocumentExporter.h"
#include "SqliteFailure.h"
#include "TableCustomer.h"
#include "TableOrder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The widgets are built first and retrieveSettings comes near the end, because it fills the
// combos, both dates and the field list, which must exist by then.
WidgetExportStatistics::WidgetExportStatistics(QWidget* parent)
    : QWidget(parent), mUi(new Ui::WidgetExportStatistics)
{
    mUi->setupUi(this);
    // The item data carries the report type: retrieveSettings finds the entry by it and
    // onChangeType reads it back, so the order and the translation of the titles don't matter.
    mUi->cb_type_object->addItem(tr("Orders report"), int(ExportGlobalSettings::TYPE_REPORT_ORDERS));
    mUi->cb_type_object->addItem(tr("Customers report"), int(ExportGlobalSettings::TYPE_REPORT_CUSTOMERS));
    connect(mUi->cb_type_object, QOverload<int>::of(&QComboBox::activated), this, &WidgetExportStatistics::onChangeType);

    // The data is the character itself, which goes to the settings and to the exporter; the
    // translated text is for display.
    mUi->cb_separator->addItem(tr("comma (Drive google sheet)"), QStringLiteral(","));
    mUi->cb_separator->addItem(tr("semicolon (Ms Excel)"), QStringLiteral(";"));
    mUi->cb_number_format->addItem(QStringLiteral("1234,56"), QStringLiteral(","));
    mUi->cb_number_format->addItem(QStringLiteral("1234.56"), QStringLiteral("."));
    for (QComboBox* combo : {mUi->cb_separator, mUi->cb_number_format})
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, &WidgetExportStatistics::saveSettings);

    connect(mUi->bt_generate, &QPushButton::clicked, this, &WidgetExportStatistics::onGenerate);

    mStartDate = createDateEdit(mUi->widget_date_start);
    mEndDate = createDateEdit(mUi->widget_date_end);
    mStartDate->setFieldName(mUi->label_3->text());
    mEndDate->setFieldName(mUi->label_4->text());

    mUi->label_interval->clear();
    auto* fieldsLayout = mUi->groupBox_list_fields->layout();
    mFieldList = new FieldReportListWidget(mUi->groupBox_list_fields);
    fieldsLayout->addWidget(mFieldList);
    // Low enough for "Generate file" to show on a 768-pixel screen; the list scrolls.
    mUi->groupBox_list_fields->setFixedHeight(280);
    connect(mFieldList, &FieldReportListWidget::modified, this, &WidgetExportStatistics::onModified);

    mStartDate->setDate(QDate::currentDate().addDays(-7), true);

    connect(mUi->bt_choose_export_filepath, &QPushButton::clicked, this, &WidgetExportStatistics::onChooseExportFilepath);

    // A computed name holds the time: the name shown follows the clock.
    auto* clock = new QTimer(this);
    // Ten seconds keeps the shown name close to the clock; the name used for the file is computed
    // again in onGenerate.
    clock->setInterval(10 * 1000);
    connect(clock, &QTimer::timeout, this, &WidgetExportStatistics::updateLabelExportPath);
    clock->start();

    retrieveSettings();
    updateLabelExportPath();
}

void WidgetExportStatistics::showEvent(QShowEvent* event)
{
    updateLabelExportPath();
    QWidget::showEvent(event);
}

WidgetExportStatistics::~WidgetExportStatistics()
{
    delete mUi;
}

// The host gets a layout holding the edit, which it then owns. The signal is connected after the
// initial empty date is set: onModified reads both dates and saves the field list, none of which
// exist yet when the constructor calls this.
DateEdit* WidgetExportStatistics::createDateEdit(QWidget* host)
{
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new DateEdit(host);
    layout->addWidget(edit);
    layout->addStretch(1);
    edit->setDate(QDate(), true);
    connect(edit, &DateEdit::modified, this, &WidgetExportStatistics::onModified);
    return edit;
}

ExportDocumentSettings* WidgetExportStatistics::settings(int type)
{
    return mSettings.settings(type);
}

// Can be null, which callers check before using the report. The pointer leads into mSettings, so a
// change made through it is what the next save writes.
ExportDocumentSettings* WidgetExportStatistics::currentSettings()
{
    return mSettings.settings(mSettings.mTypeCurrent);
}

// An empty pattern stands for the default one, so clearing the pattern is enough to return to it.
QString WidgetExportStatistics::currentPattern() const
{
    const ExportDocumentSettings* report = mSettings.settings(mSettings.mTypeCurrent);
    return report && !report->mPatternFilename.isEmpty() ? report->mPatternFilename : ExportGlobalSettings::DEFAULT_PATTERN;
}

// Uses the time of the call, so two calls can give different names; a caller that needs one stable
// name must keep the result.
QString WidgetExportStatistics::computedPattern() const
{
    return ExportGlobalSettings::computeFilename(currentPattern(), mSettings.mTypeCurrent, QDateTime::currentDateTime());
}

// A path the merchant chose wins over the pattern; without one, the computed name is put in the
// documents folder. The result is empty when there is no current report.
QString WidgetExportStatistics::currentExportFilePath() const
{
    const ExportDocumentSettings* report = mSettings.settings(mSettings.mTypeCurrent);
    if (!report)
        return QString();
    if (!report->mLastExportedFile.isEmpty())
        return report->mLastExportedFile;
    return ApplicationUtils::pathDocuments() + computedPattern();
}

void WidgetExportStatistics::retrieveSettings()
{
    // An unreadable file leaves the defaults; the next save writes it anew.
    mSettings.read(ExportGlobalSettings::filePath());
    const int index = mUi->cb_type_object->findData(mSettings.mTypeCurrent);
    if (index >= 0) {
        const bool blocked = mUi->cb_type_object->blockSignals(true);
        mUi->cb_type_object->setCurrentIndex(index);
        mUi->cb_type_object->blockSignals(blocked);
    }
    showReportSettings();
}

void WidgetExportStatistics::showReportSettings()
{
    // A stored value that the combo doesn't offer leaves the combo as it is, and the next save
    // then stores what the combo shows.
    const auto select = [](QComboBox* combo, const QVariant& data) {
        const int index = combo->findData(data);
        if (index >= 0) {
            const bool blocked = combo->blockSignals(true);
            combo->setCurrentIndex(index);
            combo->blockSignals(blocked);
        }
    };
    if (const ExportDocumentSettings* report = currentSettings()) {
        select(mUi->cb_separator, report->mSeparator);
        select(mUi->cb_number_format, report->mNumberDecimalSeparator);
        // A report saved once has its own period (an empty start: from the first row); a new
        // one starts seven days back.
        if (!report->mOrderedFields.isEmpty()) {
            // saveSettings stores the list's field order each time, so a non-empty order marks a
            // report that has been saved.
            mStartDate->setDate(report->mFiltering.mStart, true);
            mEndDate->setDate(report->mFiltering.mEnd, true);
        } else {
            mStartDate->setDate(QDate::currentDate().addDays(-7), true);
            mEndDate->clearDate(true);
        }
    }
    updateLabelInterval();
    refreshListItems();
    updateLabelExportPath();
}

// The combo already shows the new type, but mTypeCurrent still names the old one, so the first
// save goes to the report being left. Going from orders to customers, the widgets' values are
// stored under orders, then customers is loaded and the second save records it as current.
// Changing mTypeCurrent first would overwrite the customers' choices with those of orders.
void WidgetExportStatistics::onChangeType(int index)
{
    // The report left keeps what it showed; the one chosen shows its own choices.
    saveSettings();
    mSettings.mTypeCurrent = mUi->cb_type_object->itemData(index).toInt();
    showReportSettings();
    saveSettings();
}

void WidgetExportStatistics::onModified()
{
    updateLabelInterval();
    saveSettings();
}

void WidgetExportStatistics::onChooseExportFilepath()
{
    ExportDocumentSettings* report = currentSettings();
    if (!report)
        return;
    // Replacing is asked when the report is generated.
    const QString path = QFileDialog::getSaveFileName(this, QString(), currentExportFilePath(), QString(), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    report->mLastExportedFile = path;
    updateLabelExportPath();
    updateLabelInterval();
    saveSettings();
}

void WidgetExportStatistics::onPatternChange(const QString& pattern)
{
    ExportDocumentSettings* report = currentSettings();
    if (!report)
        return;
    // simplified() trims the ends and reduces inner runs of spaces to one: "  a   b " becomes "a
    // b". A pattern of spaces alone becomes empty, which currentPattern reads as the default.
    report->mPatternFilename = pattern.simplified();
    updateLabelInterval();
    saveSettings();
    updateLabelExportPath();
}

void WidgetExportStatistics::saveSettings()
{
    if (ExportDocumentSettings* report = currentSettings()) {
        report->mOrderedFields = mFieldList->orderedFields();
        report->mSelectedFields = mFieldList->selectedFields();
        report->mFiltering.mStart = mStartDate->date();
        report->mFiltering.mEnd = mEndDate->date();
        report->mSeparator = mUi->cb_separator->currentData().toString();
        report->mNumberDecimalSeparator = mUi->cb_number_format->currentData().toString();
    }
    // Always to the project's file: a file that could not be read is written anew.
    mSettings.write(ExportGlobalSettings::filePath());
}

void WidgetExportStatistics::updateLabelExportPath()
{
    mUi->label_filename->setText(currentExportFilePath());
}

// Shows a length only for a period without an end. A start seven days back gives "Last 7 day(s)";
// a start today (0), a future start (negative) or no start leaves the label empty.
void WidgetExportStatistics::updateLabelInterval()
{
    if (mEndDate->date().isValid()) {
        mUi->label_interval->clear();
        return;
    }
    const qint64 days = mStartDate->date().isValid() ? mStartDate->date().daysTo(QDate::currentDate()) : 0;
    if (days >= 1)
        mUi->label_interval->setText(tr("Last %n day(s)", nullptr, int(days)));
    else
        mUi->label_interval->clear();
}

// Rebuilds the list from the active database's model, so without an open project the table's
// fields are missing. The entries hold pointers to the model's fields and to the report's
// settings, not copies.
void WidgetExportStatistics::refreshListItems()
{
    ExportDocumentSettings* report = currentSettings();
    mFieldList->clear();
    if (!report)
        return;
    const LocalSqlDatabase* database = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const bool orders = mSettings.mTypeCurrent == ExportGlobalSettings::TYPE_REPORT_ORDERS;
    const NetSqlTable* table = model ? model->getNsTable(orders ? TableOrder::TABLE_NAME : TableCustomer::TABLE_NAME)
                                     : nullptr;
    QList<FieldItemWrapperSorting> entries;
    if (table) {
        for (const Field* field : table->fields()) {
            FieldItemWrapperSorting entry;
            entry.mField = field;
            entry.mSettings = report;
            entries << entry;
        }
    }
    // The address keywords are offered for customers only; the exporter expands each one into
    // several address columns.
    if (!orders) {
        for (const QString& keyword : {ReportDocumentExporter::KEYWORD_DELIVERY_ADDRESS,
                                       ReportDocumentExporter::KEYWORD_BILLING_ADDRESS}) {
            FieldItemWrapperSorting entry;
            entry.mName = keyword;
            entry.mSettings = report;
            entries << entry;
        }
    }
    // Fields the merchant has not placed yet come first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FieldItemWrapperSorting& a, const FieldItemWrapperSorting& b) { return a.rank() < b.rank(); });
    // While the list is half filled, a modified signal would reach saveSettings, which would store
    // the partial order and selection in the report being read here.
    const bool blocked = mFieldList->blockSignals(true);
    for (const FieldItemWrapperSorting& entry : qAsConst(entries)) {
        // An empty selection means every field is checked, as for a report not saved yet.
        const bool checked = report->mSelectedFields.isEmpty()
            || report->mSelectedFields.contains(entry.nameSort(), Qt::CaseInsensitive);
        mFieldList->addField(entry, checked);
    }
    mFieldList->blockSignals(blocked);
}

// The checks run from cheapest to last: settings, path, row count, then the question about
// replacing. Each one returns before the file is opened, so a refusal leaves an existing report
// untouched.
void WidgetExportStatistics::onGenerate()
{
    const int type = mSettings.mTypeCurrent;
    if (type != ExportGlobalSettings::TYPE_REPORT_ORDERS && type != ExportGlobalSettings::TYPE_REPORT_CUSTOMERS)
        return;
    // The report is made of what the page shows.
    saveSettings();
    const ExportDocumentSettings report = *currentSettings();
    // With "," for both, the amount 1234,56 would be read as two cells, 1234 and 56, and shift the
    // rest of its line.
    if (report.mSeparator == report.mNumberDecimalSeparator) {
        MessageBoxDravo::warning(this, QString(),
                                 tr("The number format uses the value separator as decimal separator: choose another "
                                    "number format or value separator."));
        return;
    }
    // The file named now is the one written and then named in the answer.
    const QString path = currentExportFilePath();
    updateLabelExportPath();
    if (path.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), tr("Choose a generation filepath"));
        return;
    }
    // Only a regular file is replaced: never a device, a pipe or a folder (nor through a link).
    const QFileInfo target(path);
    // (A file whose kind can't be read, as in a folder closed to the merchant, is left to the
    // opening, which says why it fails.)
    const bool known = target.isFile() || target.isDir() || target.permissions() != 0;
    // exists() follows links, so a link to nothing is caught by the first half. The second refuses
    // what exists with a known kind other than a file, such as a folder or a link to one. A new
    // path and a regular file pass.
    if ((target.isSymLink() && !target.exists()) || (target.exists() && known && !target.isFile())) {
        MessageBoxDravo::warning(this, QString(),
                                 tr("%1 is not a regular file: choose another file for the report.").arg(path));
        return;
    }
    const DocumentID::TypeDocument document = type == ExportGlobalSettings::TYPE_REPORT_ORDERS
        ? MarketDatabaseModel::DOCUMENT_ORDER
        : MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT;
    const LocalSqlDatabase* database = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const DocumentDef* definition = model ? model->documentDef(document) : nullptr;
    // Declared before the exporter so that it is destroyed after it, as the exporter requires of
    // its device. QSaveFile writes to a temporary file and puts it in place on commit().
    QSaveFile file(path);
    ReportDocumentExporter exporter(&file, model, ExportGlobalSettings::TypeReport(type), mFieldList->selectedFields(),
                                    definition ? definition->mainTable() : nullptr, report.mSeparator,
                                    report.mNumberDecimalSeparator);
    exporter.setFiltering_settings(report);
    if (!exporter.readRecords()) {
        MessageBoxDravo::warning(this, QString(), tr("The report could not be written: %1").arg(SqliteFailure::why(exporter.errorCause())));
        return;
    }
    // Stopping here avoids replacing an earlier report with a lone header line.
    if (exporter.count() < 1) {
        MessageBoxDravo::warning(this, QString(), tr("Nothing generated !"));
        return;
    }
    if (target.exists()
        && MessageBoxDravo::question(this, QString(), tr("The file %1 already exists. Replace it ?").arg(path),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    if (!file.open(QIODevice::WriteOnly)) {
        MessageBoxDravo::warning(this, QString(), tr("Cant open %1 !").arg(path) + QLatin1Char('\n') + file.errorString());
        return;
    }
    const bool written = exporter.write();
    // Why the file refused the text, read before cancelling (which gives its own reason).
    QFileDevice::FileError failure = file.error();
    QString failureText = file.errorString();
    // A partial report must not take the place of the earlier file, so the temporary one is
    // dropped and commit() is not called.
    if (!written)
        file.cancelWriting();
    if (written) {
        // Text may still be buffered and the rename is yet to come, so commit() can fail, on a
        // full disk for example, even though write() succeeded.
        const bool committed = file.commit();
        failure = committed ? QFileDevice::NoError : file.error();
        failureText = file.errorString();
    }
    if (!written || failure != QFileDevice::NoError) {
        // If write() failed while the file reports no error, the database stopped it, and the
        // exporter's cause gives the reason. Otherwise the file's own text is used, with a plainer
        // one for a full disk.
        const QString reason = failure == QFileDevice::ResourceError ? tr("no space left on the device")
            : failure == QFileDevice::NoError                        ? SqliteFailure::why(exporter.errorCause())
                                                                     : failureText;
        // Both values go in one arg() call: with two calls, a path containing "%2" would have the
        // reason inserted into it.
        MessageBoxDravo::warning(this, QString(), tr("The report could not be written to %1: %2").arg(path, reason));
        return;
    }
    MessageBoxDravo::information(this, QString(), tr("%n row(s) written to %1", nullptr, exporter.count()).arg(path));
}
