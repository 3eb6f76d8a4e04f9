#pragma once
// One discount the shop's server applies during a validity interval: the base of the cart rules
// (PromotionCart) and the catalogue rules (PromotionCatalog). A rule has an identifier made once
// when it is created, which every copy and save keeps, a discount (a percentage or an amount of
// the shop's default currency; both values are kept, the type says which applies) and its
// interval. Dates are stored as local date-times to the second and written to the server in
// UTC milliseconds.

#include "Serializable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariant>

#include <functional>

class PromotionRule : public Serializable
{
    Q_DECLARE_TR_FUNCTIONS(PromotionRule)
public:
    enum TypePromoRule { TYPE_RULE_CART = 1, TYPE_RULE_CATALOG = 2 };
    enum TypeDiscount { TYPE_DISCOUNT_PERCENT = 1, TYPE_DISCOUNT_AMOUNT = 2 };
    // Largest percentage and amount a rule may take (the dialogs refuse more).
    static constexpr double MAX_PERCENT = 100.0;
    static constexpr double MAX_AMOUNT = 100000000.0;

    PromotionRule();
    // Every member, the identifier included; never the list holding the other rule.
    PromotionRule(const PromotionRule& other) = default;
    PromotionRule& operator=(const PromotionRule& other) = default;
    ~PromotionRule() override;

    void sync() override;

    // The rule for the generated PHP file: "rule_unid", "discount_cart_type_value",
    // "discount_cart_value" (the value of the discount type, 0.0 for another type),
    // "interval_start" and "interval_end" (UTC milliseconds, 0 for no date); the subclasses add
    // their own entries.
    virtual QVariantMap toVariant() const;
    // The texts of the rules table's "Description" and "Discount value" columns; with `exact`,
    // the amounts as stored (the cell's tooltip) rather than in the currency's decimals.
    virtual QString descriptionRule() const = 0;
    virtual QString descriptionRuleValue(bool exact = false) const = 0;

    QString ruleUnid() const { return mRuleUnid; }
    int typeRule() const { return mTypeRule; }

    QDateTime dateStart() const { return mDateStart; }
    void setDateStart(const QDateTime& date) { mDateStart = date; }
    QDateTime dateEnd() const { return mDateEnd; }
    void setDateEnd(const QDateTime& date) { mDateEnd = date; }
    // At least one date valid and the start earlier than the end.
    bool isDateIntervalValid() const;
    // The validity seen from now (currentDateTime()): time until the start, time left, or
    // the interval over; "No valid interval !" for an invalid interval.
    QString remainingTime() const;

    int typeDiscount() const { return mTypeDiscount; }
    void setTypeDiscount(int type) { mTypeDiscount = type; }
    double discountPercent() const { return mDiscountPercent; }
    void setDiscountPercent(double percent) { mDiscountPercent = percent; }
    double discountAmount() const { return mDiscountAmount; }
    void setDiscountAmount(double amount) { mDiscountAmount = amount; }
    // The discount as the table shows it: "5%", or the amount in the default currency (as
    // stored with `exact`); empty for another type.
    QString discountValueText(bool exact = false) const;
    // `amount` in the default currency, in its decimals or (`exact`) as stored.
    static QString amountText(double amount, bool exact);

    // The clock of the validity texts and of the dialogs' default dates: the current local
    // date-time, or what a test set with setClock (an empty function restores the real one).
    static QDateTime currentDateTime();
    static void setClock(const std::function<QDateTime()>& clock);

private:
    QDateTime mDateStart;
    QDateTime mDateEnd;
    int mTypeRule = TYPE_RULE_CART;
    QString mRuleUnid;
    int mTypeDiscount = TYPE_DISCOUNT_PERCENT;
    double mDiscountPercent = 5.0;
    double mDiscountAmount = 10.5;
};
