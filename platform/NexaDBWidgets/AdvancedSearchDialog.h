#pragma once
#include "AdvancedSearchProperties.h"
#include "Dialog.h"

#include <QGroupBox>
#include <QList>

class QCheckBox;
class QComboBox;
class DateEdit;
class QDialogButtonBox;
class QDoubleSpinBox;
class QVBoxLayout;

// One interval criterion in the advanced search dialog: a box titled with its label holding
// "From" and "To" bounds, each with a check box that sets it, as dates or numbers. A date bound
// takes its whole day: From its first millisecond, To its last; an erased date sets no bound.
class AdvancedSearchIntervalWidget : public QGroupBox
{
    Q_OBJECT
public:
    AdvancedSearchIntervalWidget(const QString& fieldName, AdvancedSearchCriteria::Kind kind, const QString& label,
                                 QWidget* parent = nullptr);

    QString fieldName() const { return mFieldName; }
    AdvancedSearchCriteria::Kind kind() const { return mKind; }
    QCheckBox* minimumCheck() const { return mMinimumCheck; }
    QCheckBox* maximumCheck() const { return mMaximumCheck; }
    // The editors of the bounds, by kind (the others are null).
    DateEdit* minimumDate() const { return mMinimumDate; }
    DateEdit* maximumDate() const { return mMaximumDate; }
    QDoubleSpinBox* minimumNumber() const { return mMinimumNumber; }
    QDoubleSpinBox* maximumNumber() const { return mMaximumNumber; }

    // Shows the filter's criterion of the field (no bound checked when it has none).
    void readCriteria(const AdvancedSearchProperties* filter);
    // Sets (or, with no bound checked, removes) the filter's criterion of the field.
    void saveCriteria(AdvancedSearchProperties* filter) const;

private:
    // Whether the bound is checked and, for a date, has one.
    bool boundSet(bool minimum) const;
    // A date bound is the first (From) or the last (To) millisecond of the day its editor shows.
    double boundValue(bool minimum) const;

    QString mFieldName;
    AdvancedSearchCriteria::Kind mKind;
    QCheckBox* mMinimumCheck;
    QCheckBox* mMaximumCheck;
    DateEdit* mMinimumDate = nullptr;
    DateEdit* mMaximumDate = nullptr;
    QDoubleSpinBox* mMinimumNumber = nullptr;
    QDoubleSpinBox* mMaximumNumber = nullptr;
};

// One choice criterion in the advanced search dialog: a box titled with its label holding a
// combo whose first entry ("Any") sets no criterion and whose other entries are the choices
// (shown text, value compared with the field).
class AdvancedSearchChoiceWidget : public QGroupBox
{
    Q_OBJECT
public:
    AdvancedSearchChoiceWidget(const QString& fieldName, const QString& label,
                               const QList<QPair<QString, QVariant>>& choices, QWidget* parent = nullptr);

    QString fieldName() const { return mFieldName; }
    QComboBox* combo() const { return mCombo; }

    // Shows the filter's choice of the field ("Any" when it has none, or one not offered).
    void readCriteria(const AdvancedSearchProperties* filter);
    // Sets (or, on "Any", removes) the filter's choice criterion of the field.
    void saveCriteria(AdvancedSearchProperties* filter) const;

private:
    QString mFieldName;
    QComboBox* mCombo;
};

// Dialog editing an advanced search filter. The constructor lays out an empty criteria area
// (criteriaLayout()) above OK / Cancel; subclasses add their widgets (the interval criteria
// with addCriteriaDateTimeInterval / addCriteriaNumericInterval, the choices with
// addListeChoice) and call readProperties(filter)
// at the end of their constructor. accept() writes the criteria into the filter with
// saveProperties(filter) before the dialog ends; a rejected dialog writes nothing.
class AdvancedSearchDialog : public Dialog
{
    Q_OBJECT
public:
    AdvancedSearchDialog(QWidget* parent, AdvancedSearchProperties* filter);
    ~AdvancedSearchDialog() override;

    AdvancedSearchProperties* filter() const { return mFilter; }
    QVBoxLayout* criteriaLayout() const { return mCriteriaLayout; }

    // The label of the framework's creation-time field.
    static QString label_dateCreation();
    // Appends an interval criterion on a field to the criteria area.
    AdvancedSearchIntervalWidget* addCriteriaDateTimeInterval(const QString& fieldName, const QString& label);
    AdvancedSearchIntervalWidget* addCriteriaNumericInterval(const QString& fieldName, const QString& label);
    // Appends a choice criterion on a field: each pair is the shown text and the value.
    AdvancedSearchChoiceWidget* addListeChoice(const QString& fieldName, const QString& label,
                                               const QList<QPair<QString, QVariant>>& choices);
    // The interval criterion of a field (null when the dialog offers none).
    AdvancedSearchIntervalWidget* intervalWidget(const QString& fieldName) const;
    // The choice criterion of a field (null when the dialog offers none).
    AdvancedSearchChoiceWidget* choiceWidget(const QString& fieldName) const;

    // Fills the controls from `filter`: the base restores its interval and choice criteria.
    virtual void readProperties(AdvancedSearchProperties* filter);
    // Writes the controls into `filter`: the base writes its interval and choice criteria.
    virtual void saveProperties(AdvancedSearchProperties* filter);
    // The base criteria's controls (intervals and choices) from and into a filter.
    void restoreSearchGuiCriterias(AdvancedSearchProperties* filter);
    void saveSearchGuiCriterias(AdvancedSearchProperties* filter);

public slots:
    void accept() override;

private:
    AdvancedSearchIntervalWidget* addInterval(const QString& fieldName, AdvancedSearchCriteria::Kind kind,
                                              const QString& label);

    AdvancedSearchProperties* mFilter;
    QVBoxLayout* mCriteriaLayout;
    QDialogButtonBox* mButtons;
    QList<AdvancedSearchIntervalWidget*> mIntervals;
    QList<AdvancedSearchChoiceWidget*> mChoices;
};
