#pragma once
#include "Serializable.h"

#include <QDateTime>
#include <QList>

// One criterion of an advanced search on a field: an interval (the values between an optional
// lower and an optional upper bound, both included; date-time bounds are milliseconds since
// the epoch, as the database holds date-times) or a choice (the values equal to one chosen
// value, which reaches SQL as a bound parameter only).
class AdvancedSearchCriteria : public Serializable
{
public:
    enum Kind { KIND_DATE_TIME = 1, KIND_NUMBER = 2, KIND_CHOICE = 3 };

    AdvancedSearchCriteria();
    AdvancedSearchCriteria(const QString& fieldName, Kind kind);

    QString className() const override { return QStringLiteral("AdvancedSearchCriteria"); }
    const char* classNameLowLevel() const override { return "AdvancedSearchCriteria"; }
    void sync() override;

    QString fieldName() const { return mFieldName; }
    Kind kind() const { return static_cast<Kind>(mKind); }
    bool hasMinimum() const { return mHasMinimum; }
    bool hasMaximum() const { return mHasMaximum; }
    double minimum() const { return mMinimum; }
    double maximum() const { return mMaximum; }
    void setMinimum(bool enabled, double value = 0);
    void setMaximum(bool enabled, double value = 0);
    // Date-time bounds, as local date-times (invalid when the bound is not set).
    QDateTime minimumDateTime() const;
    QDateTime maximumDateTime() const;
    // A choice criterion's value (its text; the requester converts it to the field's type).
    bool hasChoice() const { return mHasChoice; }
    QString choice() const { return mChoice; }
    void setChoice(bool enabled, const QString& value = QString());
    // True when at least one bound, or the choice, is set.
    bool isActive() const { return mHasMinimum || mHasMaximum || mHasChoice; }

private:
    QString mFieldName;
    int mKind = KIND_NUMBER;
    bool mHasMinimum = false;
    bool mHasMaximum = false;
    double mMinimum = 0;
    double mMaximum = 0;
    bool mHasChoice = false;
    QString mChoice;
};

// The advanced search filter of a list view (stored with the view's settings): interval and
// choice criteria on fields of the listed documents (creation date, price...), one per field, which
// DocumentFilteringRequester::computeAdvancedSearchCriterias turns into SQL. Subclasses add
// criteria of their own and turn them into SQL in their requester
// (DocumentFilteringRequester::computeAdvancedSearchWhere). Plain data: the dialog that edits
// it is the list view's (NexaDBView::newAdvancedSearchDialog).
class AdvancedSearchProperties : public Serializable
{
public:
    AdvancedSearchProperties();
    ~AdvancedSearchProperties() override;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;

    // Removes every criterion.
    virtual void clear();
    // True when no criterion is set.
    virtual bool isEmpty() const;

    // The criteria with at least one bound, in the order they were set.
    QList<AdvancedSearchCriteria> criterias() const;
    // The criterion of a field (null when none is set).
    const AdvancedSearchCriteria* criteria(const QString& fieldName) const;
    // Sets the criterion of its field (replacing the one it had); one without bounds removes it.
    void setCriteria(const AdvancedSearchCriteria& criteria);
    void removeCriteria(const QString& fieldName);

private:
    QList<AdvancedSearchCriteria> mCriterias;
};
