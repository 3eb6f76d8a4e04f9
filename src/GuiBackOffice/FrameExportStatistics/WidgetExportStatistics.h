#pragma once
// The statistics export page: the merchant picks the report (orders or customers), the
// creation-date interval, the fields (checked and ordered by dragging), the separators and the
// target file, then "Generate file" writes the CSV report (ReportDocumentExporter). The
// choices are kept in the export settings file after every change.
//
// The choices are kept per project and per report (each report its own separators, period,
// fields and file). A generation writes a temporary file beside the target and puts it in place
// only once the whole report is written: a failure leaves an earlier report as it was, a period
// without a row writes nothing. Replacing an existing file asks first; a target that is not a
// regular file, and a decimal separator equal to the value separator, are refused.

#include "ExportGlobalSettings.h"

#include <QWidget>

class DateEdit;
class FieldReportListWidget;
namespace Ui {
class WidgetExportStatistics;
}

class WidgetExportStatistics : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetExportStatistics(QWidget* parent = nullptr);
    ~WidgetExportStatistics() override;

    // The settings of a report type (null for another type) and of the current one.
    ExportDocumentSettings* settings(int type);
    ExportDocumentSettings* currentSettings();
    const ExportGlobalSettings& globalSettings() const { return mSettings; }
    // The current report's pattern, or the default one.
    QString currentPattern() const;
    // The current pattern's file name now.
    QString computedPattern() const;
    QString currentFilename() const { return computedPattern(); }
    // The chosen file, else the documents folder followed by the computed name.
    QString currentExportFilePath() const;

    // Reads the settings file and shows the current report's choices.
    void retrieveSettings();

    FieldReportListWidget* fieldList() const { return mFieldList; }
    DateEdit* startDate() const { return mStartDate; }
    DateEdit* endDate() const { return mEndDate; }
    Ui::WidgetExportStatistics* form() const { return mUi; }

public slots:
    void onGenerate();
    void onModified();
    void refreshListItems();
    void onChangeType(int index);
    void updateLabelInterval();
    void onChooseExportFilepath();
    void onPatternChange(const QString& pattern);
    void saveSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DateEdit* createDateEdit(QWidget* host);
    // Shows the current report's separators, period, fields and target file.
    void showReportSettings();
    void updateLabelExportPath();

    Ui::WidgetExportStatistics* mUi;
    FieldReportListWidget* mFieldList;
    DateEdit* mStartDate;
    DateEdit* mEndDate;
    ExportGlobalSettings mSettings;
};
