#include "AdvancedSearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>


AdvancedSearchIntervalWidget::AdvancedSearchIntervalWidget(const QString& fieldName, AdvancedSearchCriteria::Kind kind,
                                                           const QString& label, QWidget* parent)
    : QGroupBox(label, parent), mFieldName(fieldName), mKind(kind)
{
    auto* layout = new QGridLayout(this);
    mMinimumCheck = new QCheckBox(tr("From"), this);
    mMaximumCheck = new QCheckBox(tr("To"), this);
    QWidget* minimum = nullptr;
    QWidget* maximum = nullptr;
    if (kind == AdvancedSearchCriteria::KIND_DATE_TIME) {
        const QDateTime now = QDateTime::currentDateTime();
        mMinimumDate = new QDateTimeEdit(QDateTime(now.date().addMonths(-1), QTime(0, 0)), this);
        mMaximumDate = new QDateTimeEdit(QDateTime(now.date(), QTime(23, 59, 59)), this);
        for (QDateTimeEdit* edit : {mMinimumDate, mMaximumDate})
            edit->setCalendarPopup(true);
        minimum = mMinimumDate;
        maximum = mMaximumDate;
    } else {
        mMinimumNumber = new QDoubleSpinBox(this);
        mMaximumNumber = new QDoubleSpinBox(this);
        for (QDoubleSpinBox* edit : {mMinimumNumber, mMaximumNumber}) {
            edit->setDecimals(2);
            edit->setRange(-1e12, 1e12);
        }
        minimum = mMinimumNumber;
        maximum = mMaximumNumber;
    }
    layout->addWidget(mMinimumCheck, 0, 0);
    layout->addWidget(minimum, 0, 1);
    layout->addWidget(mMaximumCheck, 1, 0);
    layout->addWidget(maximum, 1, 1);
    layout->setColumnStretch(1, 1);
    // A bound is edited only while it is set.
    minimum->setEnabled(false);
    maximum->setEnabled(false);
    connect(mMinimumCheck, &QCheckBox::toggled, minimum, &QWidget::setEnabled);
    connect(mMaximumCheck, &QCheckBox::toggled, maximum, &QWidget::setEnabled);
}

void AdvancedSearchIntervalWidget::readCriteria(const AdvancedSearchProperties* filter)
{
    const AdvancedSearchCriteria* criteria = filter ? filter->criteria(mFieldName) : nullptr;
    mMinimumCheck->setChecked(criteria && criteria->hasMinimum());
    mMaximumCheck->setChecked(criteria && criteria->hasMaximum());
    if (!criteria)
        return;
    if (mKind == AdvancedSearchCriteria::KIND_DATE_TIME) {
        if (criteria->hasMinimum())
            mMinimumDate->setDateTime(criteria->minimumDateTime());
        if (criteria->hasMaximum())
            mMaximumDate->setDateTime(criteria->maximumDateTime());
    } else {
        if (criteria->hasMinimum())
            mMinimumNumber->setValue(criteria->minimum());
        if (criteria->hasMaximum())
            mMaximumNumber->setValue(criteria->maximum());
    }
}

namespace {

// The first and the last millisecond of what a date editor shows: "To 23:59:59" takes the whole
// last second (23:59:59.999), "To 23:59" the whole minute, a date alone the whole day.
QDateTime shownInstant(const QDateTimeEdit* edit, bool first)
{
    const QDateTime shown = edit->dateTime();
    const QDateTimeEdit::Sections sections = edit->displayedSections();
    qint64 unit = 24 * 3600 * 1000LL;
    if (sections & QDateTimeEdit::MSecSection)
        unit = 1;
    else if (sections & QDateTimeEdit::SecondSection)
        unit = 1000;
    else if (sections & QDateTimeEdit::MinuteSection)
        unit = 60 * 1000;
    else if (sections & QDateTimeEdit::HourSection)
        unit = 3600 * 1000;
    QDateTime start = shown;
    if (unit == 24 * 3600 * 1000LL) {
        start = QDateTime(shown.date(), QTime(0, 0), shown.timeSpec());
    } else {
        const qint64 inDay = shown.time().msecsSinceStartOfDay();
        start = QDateTime(shown.date(), QTime::fromMSecsSinceStartOfDay(int(inDay - inDay % unit)), shown.timeSpec());
    }
    return first ? start : start.addMSecs(unit - 1);
}

} // namespace

double AdvancedSearchIntervalWidget::boundValue(bool minimum) const
{
    if (mKind == AdvancedSearchCriteria::KIND_DATE_TIME)
        return double(shownInstant(minimum ? mMinimumDate : mMaximumDate, minimum).toMSecsSinceEpoch());
    return (minimum ? mMinimumNumber : mMaximumNumber)->value();
}

void AdvancedSearchIntervalWidget::saveCriteria(AdvancedSearchProperties* filter) const
{
    if (!filter)
        return;
    AdvancedSearchCriteria criteria(mFieldName, mKind);
    criteria.setMinimum(mMinimumCheck->isChecked(), boundValue(true));
    criteria.setMaximum(mMaximumCheck->isChecked(), boundValue(false));
    filter->setCriteria(criteria);
}

AdvancedSearchChoiceWidget::AdvancedSearchChoiceWidget(const QString& fieldName, const QString& label,
                                                       const QList<QPair<QString, QVariant>>& choices,
                                                       QWidget* parent)
    : QGroupBox(label, parent), mFieldName(fieldName)
{
    auto* layout = new QHBoxLayout(this);
    mCombo = new QComboBox(this);
    mCombo->addItem(tr("Any"));
    for (const auto& choice : choices)
        mCombo->addItem(choice.first, choice.second);
    layout->addWidget(mCombo);
    layout->addStretch(1);
}

void AdvancedSearchChoiceWidget::readCriteria(const AdvancedSearchProperties* filter)
{
    const AdvancedSearchCriteria* criteria = filter ? filter->criteria(mFieldName) : nullptr;
    int index = 0;
    if (criteria && criteria->hasChoice()) {
        for (int i = 1; i < mCombo->count(); ++i) {
            if (mCombo->itemData(i).toString() == criteria->choice())
                index = i;
        }
    }
    mCombo->setCurrentIndex(index);
}

void AdvancedSearchChoiceWidget::saveCriteria(AdvancedSearchProperties* filter) const
{
    if (!filter)
        return;
    AdvancedSearchCriteria criteria(mFieldName, AdvancedSearchCriteria::KIND_CHOICE);
    if (mCombo->currentIndex() > 0)
        criteria.setChoice(true, mCombo->currentData().toString());
    filter->setCriteria(criteria);
}

AdvancedSearchDialog::AdvancedSearchDialog(QWidget* parent, AdvancedSearchProperties* filter)
    : Dialog(parent), mFilter(filter)
{
    setWindowTitle(tr("Advanced search"));
    auto* layout = new QVBoxLayout(this);
    mCriteriaLayout = new QVBoxLayout();
    layout->addLayout(mCriteriaLayout, 1);
    mButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(mButtons);
    connect(mButtons, &QDialogButtonBox::accepted, this, &AdvancedSearchDialog::accept);
    connect(mButtons, &QDialogButtonBox::rejected, this, &AdvancedSearchDialog::reject);
}

AdvancedSearchDialog::~AdvancedSearchDialog() = default;

QString AdvancedSearchDialog::label_dateCreation()
{
    return QCoreApplication::translate("NetSqlTable", "Creation date");
}

AdvancedSearchIntervalWidget* AdvancedSearchDialog::addCriteriaDateTimeInterval(const QString& fieldName,
                                                                                const QString& label)
{
    return addInterval(fieldName, AdvancedSearchCriteria::KIND_DATE_TIME, label);
}

AdvancedSearchIntervalWidget* AdvancedSearchDialog::addCriteriaNumericInterval(const QString& fieldName,
                                                                               const QString& label)
{
    return addInterval(fieldName, AdvancedSearchCriteria::KIND_NUMBER, label);
}

AdvancedSearchIntervalWidget* AdvancedSearchDialog::addInterval(const QString& fieldName,
                                                                AdvancedSearchCriteria::Kind kind, const QString& label)
{
    auto* widget = new AdvancedSearchIntervalWidget(fieldName, kind, label, this);
    mCriteriaLayout->addWidget(widget);
    mIntervals << widget;
    return widget;
}

AdvancedSearchChoiceWidget* AdvancedSearchDialog::addListeChoice(const QString& fieldName, const QString& label,
                                                                 const QList<QPair<QString, QVariant>>& choices)
{
    auto* widget = new AdvancedSearchChoiceWidget(fieldName, label, choices, this);
    mCriteriaLayout->addWidget(widget);
    mChoices << widget;
    return widget;
}

AdvancedSearchChoiceWidget* AdvancedSearchDialog::choiceWidget(const QString& fieldName) const
{
    for (AdvancedSearchChoiceWidget* widget : mChoices) {
        if (widget->fieldName() == fieldName)
            return widget;
    }
    return nullptr;
}

AdvancedSearchIntervalWidget* AdvancedSearchDialog::intervalWidget(const QString& fieldName) const
{
    for (AdvancedSearchIntervalWidget* widget : mIntervals) {
        if (widget->fieldName() == fieldName)
            return widget;
    }
    return nullptr;
}

void AdvancedSearchDialog::readProperties(AdvancedSearchProperties* filter)
{
    restoreSearchGuiCriterias(filter);
}

void AdvancedSearchDialog::saveProperties(AdvancedSearchProperties* filter)
{
    saveSearchGuiCriterias(filter);
}

void AdvancedSearchDialog::restoreSearchGuiCriterias(AdvancedSearchProperties* filter)
{
    for (AdvancedSearchIntervalWidget* widget : qAsConst(mIntervals))
        widget->readCriteria(filter);
    for (AdvancedSearchChoiceWidget* widget : qAsConst(mChoices))
        widget->readCriteria(filter);
}

void AdvancedSearchDialog::saveSearchGuiCriterias(AdvancedSearchProperties* filter)
{
    for (AdvancedSearchIntervalWidget* widget : qAsConst(mIntervals))
        widget->saveCriteria(filter);
    for (AdvancedSearchChoiceWidget* widget : qAsConst(mChoices))
        widget->saveCriteria(filter);
}

void AdvancedSearchDialog::accept()
{
    if (mFilter)
        saveProperties(mFilter);
    Dialog::accept();
}
