/*
 * Holds the criteria of an advanced search, at most one per field when they are set through
 * setCriteria. A criterion is an enabled flag and a value for each bound and for the choice, and
 * it counts only while one of these flags is set. setCriteria is the one place that adds, replaces
 * or removes a single criterion, and removeCriteria goes through it. The reading methods skip
 * inactive criteria, so callers see only those that restrict the search.
 */
#include "AdvancedSearchProperties.h"

AdvancedSearchCriteria::AdvancedSearchCriteria() = default;

AdvancedSearchCriteria::AdvancedSearchCriteria(const QString& fieldName, Kind kind)
    : mFieldName(fieldName), mKind(kind)
{
}

void AdvancedSearchCriteria::sync()
{
    Serializable::sync();
    SContext::syncMember(context(), QStringLiteral("field"), mFieldName);
    SContext::syncMember(context(), QStringLiteral("kind"), mKind);
    // The flags are synced beside the values because 0 is a valid bound: the value alone can't
    // tell "from 0" from "no lower bound".
    SContext::syncMember(context(), QStringLiteral("has_min"), mHasMinimum);
    SContext::syncMember(context(), QStringLiteral("min"), mMinimum);
    SContext::syncMember(context(), QStringLiteral("has_max"), mHasMaximum);
    SContext::syncMember(context(), QStringLiteral("max"), mMaximum);
    SContext::syncMember(context(), QStringLiteral("has_choice"), mHasChoice);
    SContext::syncMember(context(), QStringLiteral("choice"), mChoice);
}

// Disabling resets the value to 0, so no old bound stays behind the cleared flag.
void AdvancedSearchCriteria::setMinimum(bool enabled, double value)
{
    mHasMinimum = enabled;
    mMinimum = enabled ? value : 0;
}

void AdvancedSearchCriteria::setMaximum(bool enabled, double value)
{
    mHasMaximum = enabled;
    mMaximum = enabled ? value : 0;
}

void AdvancedSearchCriteria::setChoice(bool enabled, const QString& value)
{
    mHasChoice = enabled;
    mChoice = enabled ? value : QString();
}

// The bound is a double of milliseconds, exact for whole numbers up to 2^53, far beyond any usual
// date; the cast drops a fraction.
QDateTime AdvancedSearchCriteria::minimumDateTime() const
{
    return mHasMinimum ? QDateTime::fromMSecsSinceEpoch(qint64(mMinimum)) : QDateTime();
}

QDateTime AdvancedSearchCriteria::maximumDateTime() const
{
    return mHasMaximum ? QDateTime::fromMSecsSinceEpoch(qint64(mMaximum)) : QDateTime();
}

AdvancedSearchProperties::AdvancedSearchProperties() : Serializable(true)
{
}

AdvancedSearchProperties::~AdvancedSearchProperties() = default;

QString AdvancedSearchProperties::className() const
{
    return QStringLiteral("AdvancedSearchProperties");
}

QString AdvancedSearchProperties::classNameForInstMap() const
{
    return className();
}

void AdvancedSearchProperties::sync()
{
    Serializable::sync();
    SContext::syncMember(context(), QStringLiteral("criterias"), mCriterias);
}

const char* AdvancedSearchProperties::classNameLowLevel() const
{
    return "AdvancedSearchProperties";
}

// Copying from null or from itself changes nothing. A source of another class passes on only its
// Serializable part, and the criteria here stay as they were.
void AdvancedSearchProperties::copy(const Serializable* other)
{
    if (!other || other == this)
        return;
    Serializable::operator=(*other);
    if (const auto* source = dynamic_cast<const AdvancedSearchProperties*>(other))
        mCriterias = source->mCriterias;
    clearSmartListParent();
}

void AdvancedSearchProperties::clear()
{
    mCriterias.clear();
}

// Goes by the active criteria, so a list holding only inactive ones counts as empty.
bool AdvancedSearchProperties::isEmpty() const
{
    return criterias().isEmpty();
}

QList<AdvancedSearchCriteria> AdvancedSearchProperties::criterias() const
{
    QList<AdvancedSearchCriteria> active;
    for (const AdvancedSearchCriteria& criteria : mCriterias) {
        if (criteria.isActive())
            active << criteria;
    }
    return active;
}

// The pointer leads into mCriterias: don't keep it across a call that changes the list, such as
// setCriteria, clear or copy.
const AdvancedSearchCriteria* AdvancedSearchProperties::criteria(const QString& fieldName) const
{
    for (const AdvancedSearchCriteria& criteria : mCriterias) {
        if (criteria.fieldName() == fieldName && criteria.isActive())
            return &criteria;
    }
    return nullptr;
}

// A replaced criterion keeps its place in the list and a new one goes to the end. For price then
// date, setting price again leaves the order price, date; setting price without bounds leaves date
// alone.
void AdvancedSearchProperties::setCriteria(const AdvancedSearchCriteria& criteria)
{
    for (int i = 0; i < mCriterias.size(); ++i) {
        if (mCriterias.at(i).fieldName() == criteria.fieldName()) {
            if (criteria.isActive())
                mCriterias[i] = criteria;
            else
                mCriterias.removeAt(i);
            // Returning at once matters after removeAt, which shifts the later entries under the
            // loop index.
            return;
        }
    }
    if (criteria.isActive())
        mCriterias << criteria;
}

void AdvancedSearchProperties::removeCriteria(const QString& fieldName)
{
    // A new criterion has no bound and no choice, so setCriteria removes the field's entry; the
    // kind given here plays no part.
    setCriteria(AdvancedSearchCriteria(fieldName, AdvancedSearchCriteria::KIND_NUMBER));
}
