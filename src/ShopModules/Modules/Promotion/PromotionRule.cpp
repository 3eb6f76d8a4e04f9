/*
 * Gives the two kinds of promotion their common behaviour: default values, storage, the map
 * exported for the server and the texts shown to the merchant. sync() keeps the percentage and the
 * amount side by side, while toVariant() and discountValueText() pick one of them by the discount
 * type. The validity texts take the time from currentDateTime(), so a clock installed with
 * setClock() governs them all.
 */
#include "PromotionRule.h"

#include "CurrencyUtils.h"
#include "FormProduct.h"
#include "TimeUtils.h"

#include <QLocale>
#include <QUuid>

namespace {

// Returned by reference so that setClock() can assign to the one function object that
// currentDateTime() reads. It is empty until a clock is set.
std::function<QDateTime()>& promotionClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// The server's milliseconds of a date; 0 for no date.
qint64 serverMilliseconds(const QDateTime& date)
{
    // A date-time holding only a time of day, such as the constructor's defaults, is not valid and
    // so also gives 0.
    return date.isValid() ? date.toMSecsSinceEpoch() : 0;
}

QString durationText(const QDateTime& from, const QDateTime& to)
{
    // Counted in whole seconds, then scaled: 90 seconds are passed on as 90000.
    return TimeUtils::msecToString(from.secsTo(to) * 1000, 5);
}

QString shortDateTime(const QDateTime& date)
{
    return QStringLiteral(" (%1)").arg(QLocale::system().toString(date, QLocale::ShortFormat));
}

} // namespace

PromotionRule::PromotionRule()
    : Serializable(true)
    // A date-time without a date: the editors give each its day and keep these times.
    , mDateStart(QDate(), QTime(0, 0))
    , mDateEnd(QDate(), QTime(23, 59))
    // 32 characters: the accepted-codes table of the server keeps it in that width.
    , mRuleUnid(QUuid::createUuid().toString(QUuid::Id128))
{
}

PromotionRule::~PromotionRule() = default;

void PromotionRule::sync()
{
    // The keys name the stored values: renaming one would leave the values already saved under the
    // old key unread.
    SContext::syncMember<int>(context(), QStringLiteral("type_rule"), mTypeRule);
    SContext::syncMember<QString>(context(), QStringLiteral("rule_unid"), mRuleUnid);
    SContext::syncMember<QDateTime>(context(), QStringLiteral("date_start"), mDateStart);
    SContext::syncMember<QDateTime>(context(), QStringLiteral("date_end"), mDateEnd);
    SContext::syncMember<int>(context(), QStringLiteral("discount_cart_type_value"), mTypeDiscount);
    SContext::syncMember<double>(context(), QStringLiteral("discount_cart_value_percent"), mDiscountPercent);
    SContext::syncMember<double>(context(), QStringLiteral("discount_cart_value_amount"), mDiscountAmount);
}

QVariantMap PromotionRule::toVariant() const
{
    // With the default values the map holds 5.0, and the unused amount of 10.5 is left out.
    double value = 0.0;
    if (mTypeDiscount == TYPE_DISCOUNT_PERCENT)
        value = mDiscountPercent;
    else if (mTypeDiscount == TYPE_DISCOUNT_AMOUNT)
        value = mDiscountAmount;
    QVariantMap map;
    map.insert(QStringLiteral("rule_unid"), mRuleUnid);
    map.insert(QStringLiteral("discount_cart_type_value"), mTypeDiscount);
    map.insert(QStringLiteral("discount_cart_value"), value);
    map.insert(QStringLiteral("interval_start"), serverMilliseconds(mDateStart));
    map.insert(QStringLiteral("interval_end"), serverMilliseconds(mDateEnd));
    return map;
}

bool PromotionRule::isDateIntervalValid() const
{
    // The comparison is strict, so a start equal to the end is refused.
    return (mDateStart.isValid() || mDateEnd.isValid()) && mDateStart < mDateEnd;
}

QString PromotionRule::remainingTime() const
{
    if (!isDateIntervalValid())
        return tr("No valid interval !");
    // Read once, so that the comparisons and the durations below use the same instant. For an
    // interval from 10:00 to 12:00, 09:00 gives one hour to wait and two hours of promotion, and
    // 11:00 gives one hour left. Both bounds belong to the interval.
    const QDateTime now = currentDateTime();
    if (now < mDateStart)
        return tr("Start promo %1 (%2)").arg(durationText(now, mDateStart), durationText(mDateStart, mDateEnd))
            + shortDateTime(mDateStart);
    if (now <= mDateEnd)
        return tr("Remain time %1").arg(durationText(now, mDateEnd)) + shortDateTime(mDateEnd);
    return tr("Interval date exeeded !");
}

QString PromotionRule::amountText(double amount, bool exact)
{
    return exact ? CurrencyUtils::formatExactPrice(amount, FormProduct::defaultCurrency())
                 : CurrencyUtils::formatPrice(amount, FormProduct::defaultCurrency());
}

QString PromotionRule::discountValueText(bool exact) const
{
    switch (mTypeDiscount) {
    case TYPE_DISCOUNT_PERCENT:
        // Six significant digits without trailing zeros: 5.0 gives "5%" and 12.5 gives "12.5%".
        // `exact` changes nothing for a percentage.
        return QString::number(mDiscountPercent, 'g', 6) + QLatin1Char('%');
    case TYPE_DISCOUNT_AMOUNT:
        return amountText(mDiscountAmount, exact);
    default:
        return QString();
    }
}

QDateTime PromotionRule::currentDateTime()
{
    const std::function<QDateTime()>& clock = promotionClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void PromotionRule::setClock(const std::function<QDateTime()>& clock)
{
    // The clock is shared by the whole process, so it stays in force for every rule until it is
    // replaced.
    promotionClock() = clock;
}
