/*
 * Lets the user edit the criteria of a search, one group box per field, and copies them to and
 * from an AdvancedSearchProperties filter. Rows are added first, as intervals or choice lists;
 * readProperties() then fills the rows present by that time, each finding its criterion by field
 * name. OK goes through accept(), which has each row write its criterion into the filter given to
 * the constructor, while Cancel writes nothing. Both kinds of row treat a null filter as one
 * without criteria when reading, and ignore it when saving.
 */
#include "AdvancedSearchDialog.h"

#include "DateEdit.h"
#include "DecimalSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>


// Only the pair of editors that fits the kind is created, dates or numbers, so the other methods
// must test mKind before they touch one.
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
        // The last month is merely proposed: while the boxes are unticked these dates limit
        // nothing. addMonths() stays within the shorter month, so 31 March gives the last day of
        // February.
        const QDate today = QDate::currentDate();
        mMinimumDate = new DateEdit(this);
        mMinimumDate->setDate(today.addMonths(-1), true);
        mMaximumDate = new DateEdit(this);
        mMaximumDate->setDate(today, true);
        // Names each editor after its row and bound, such as "Creation date (From)", since both
        // share the row's label.
        mMinimumDate->setFieldName(QStringLiteral("%1 (%2)").arg(label, mMinimumCheck->text()));
        mMaximumDate->setFieldName(QStringLiteral("%1 (%2)").arg(label, mMaximumCheck->text()));
        minimum = mMinimumDate;
        maximum = mMaximumDate;
    } else {
        mMinimumNumber = new DecimalSpinBox(this);
        mMaximumNumber = new DecimalSpinBox(this);
        for (QDoubleSpinBox* edit : {mMinimumNumber, mMaximumNumber}) {
            edit->setDecimals(2);
            // Without a range of its own, a QDoubleSpinBox stops at 0 and 99.99, and a stored
            // minimum of 250 would be cut down when read.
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
    // The boxes start unticked and toggled() fires only on a change, so the connections below
    // would not disable the editors at the start.
    maximum->setEnabled(false);
    connect(mMinimumCheck, &QCheckBox::toggled, minimum, &QWidget::setEnabled);
    connect(mMaximumCheck, &QCheckBox::toggled, maximum, &QWidget::setEnabled);
}

// Ticking a box here also enables its editor, through toggled(). A bound the filter lacks is
// unticked but its editor keeps its value, so the proposed dates remain for a user who ticks the
// box later.
void AdvancedSearchIntervalWidget::readCriteria(const AdvancedSearchProperties* filter)
{
    const AdvancedSearchCriteria* criteria = filter ? filter->criteria(mFieldName) : nullptr;
    mMinimumCheck->setChecked(criteria && criteria->hasMinimum());
    mMaximumCheck->setChecked(criteria && criteria->hasMaximum());
    if (!criteria)
        return;
    if (mKind == AdvancedSearchCriteria::KIND_DATE_TIME) {
        if (criteria->hasMinimum())
            mMinimumDate->setDate(criteria->minimumDateTime().date(), true);
        if (criteria->hasMaximum())
            mMaximumDate->setDate(criteria->maximumDateTime().date(), true);
    } else {
        if (criteria->hasMinimum())
            mMinimumNumber->setValue(criteria->minimum());
        if (criteria->hasMaximum())
            mMaximumNumber->setValue(criteria->maximum());
    }
}

bool AdvancedSearchIntervalWidget::boundSet(bool minimum) const
{
    if (!(minimum ? mMinimumCheck : mMaximumCheck)->isChecked())
        return false;
    // A ticked date whose field is empty counts as not set, so it does not limit the search.
    return mKind != AdvancedSearchCriteria::KIND_DATE_TIME || (minimum ? mMinimumDate : mMaximumDate)->hasDate();
}

double AdvancedSearchIntervalWidget::boundValue(bool minimum) const
{
    if (mKind == AdvancedSearchCriteria::KIND_DATE_TIME) {
        const QDate day = (minimum ? mMinimumDate : mMaximumDate)->date();
        // saveCriteria() asks for the value even when the bound is not set, so an empty date has
        // to yield some number; boundSet() tells whether it counts.
        if (!day.isValid())
            return 0;
        const QDateTime start(day, QTime(0, 0));
        // Dates become milliseconds since the epoch, taken in local time, which a double holds
        // exactly at this size. The maximum is the last millisecond of its day: 5 March as both
        // bounds runs from 00:00:00.000 to 23:59:59.999 and covers the whole day. Taking the next
        // midnight less one, rather than adding 24 hours, stays right on days when the clocks
        // change.
        return double(minimum ? start.toMSecsSinceEpoch() : QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch() - 1);
    }
    return (minimum ? mMinimumNumber : mMaximumNumber)->value();
}

void AdvancedSearchIntervalWidget::saveCriteria(AdvancedSearchProperties* filter) const
{
    if (!filter)
        return;
    // Built afresh and handed over even when neither bound is set, so that unticking both boxes
    // reaches the filter as well.
    AdvancedSearchCriteria criteria(mFieldName, mKind);
    criteria.setMinimum(boundSet(true), boundValue(true));
    criteria.setMaximum(boundSet(false), boundValue(false));
    filter->setCriteria(criteria);
}

AdvancedSearchChoiceWidget::AdvancedSearchChoiceWidget(const QString& fieldName, const QString& label,
                                                       const QList<QPair<QString, QVariant>>& choices,
                                                       QWidget* parent)
    : QGroupBox(label, parent), mFieldName(fieldName)
{
    auto* layout = new QHBoxLayout(this);
    mCombo = new QComboBox(this);
    // "Any" has to stay at index 0 and carries no data: readCriteria() searches from index 1 and
    // saveCriteria() takes only an index above 0 as a choice.
    mCombo->addItem(tr("Any"));
    for (const auto& choice : choices)
        mCombo->addItem(choice.first, choice.second);
    layout->addWidget(mCombo);
    layout->addStretch(1);
}

void AdvancedSearchChoiceWidget::readCriteria(const AdvancedSearchProperties* filter)
{
    const AdvancedSearchCriteria* criteria = filter ? filter->criteria(mFieldName) : nullptr;
    // Stays at "Any" when there is no criterion, or when the stored choice is no longer in the
    // list.
    int index = 0;
    if (criteria && criteria->hasChoice()) {
        for (int i = 1; i < mCombo->count(); ++i) {
            // Compared as text, the form in which saveCriteria() stores it: an entry whose data is
            // the number 3 matches the choice "3". The loop goes on after a match, so the last of
            // several equal entries is selected.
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
    // With "Any" selected the criterion is still written, but without a choice, which is how an
    // earlier choice is taken back.
    if (mCombo->currentIndex() > 0)
        criteria.setChoice(true, mCombo->currentData().toString());
    filter->setCriteria(criteria);
}

// The filter is kept by pointer and written on OK, so it must still exist then; it may be null.
// Its criteria are not loaded here, as no row has been added yet.
AdvancedSearchDialog::AdvancedSearchDialog(QWidget* parent, AdvancedSearchProperties* filter)
    : Dialog(parent), mFilter(filter)
{
    setWindowTitle(tr("Advanced search"));
    auto* layout = new QVBoxLayout(this);
    // The rows get a layout of their own above the buttons, so those added later do not land below
    // OK and Cancel.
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
    // Looked up in the "NetSqlTable" translation context instead of this dialog's; changing the
    // context or the text here would lose the translation.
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

// Rows appear in the order they are added. The dialog is the widget's parent and deletes it, so a
// caller may use the returned pointer but not keep it beyond the dialog.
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

// Adding a row does not check for a repeated field name; with two choice rows of one name the
// first added is returned, and null when there is none.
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

// Works on the filter passed in, which need not be the one accept() writes to.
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
    // qAsConst keeps the loop from detaching the implicitly shared list, which would copy it for
    // nothing.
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
    // The rows are written before the dialog closes, so a caller finds the filter up to date when
    // exec() returns. Without a filter, OK only closes, and saveProperties() can still be called
    // on another one.
    if (mFilter)
        saveProperties(mFilter);
    Dialog::accept();
}
