#pragma once
#include <QList>
#include <QString>

class LocalSqlDatabase;

// The promotions of the fashion demo shop, valid for a year from the day the demo is made: a cart
// rule behind the code DEMO_PROMO_CODE (10 % from 50 of the shop's currency) and a catalogue rule
// (20 % on the products given).
class DemoPromotions
{
public:
    static const QString DEMO_PROMO_CODE; // "WELCOME10"

    // Stores both rules in the shop's promotions. Does nothing (true) when the shop already has
    // rules; false, nothing written, on failure.
    static bool create(const LocalSqlDatabase* db, const QList<long long>& products);
};
