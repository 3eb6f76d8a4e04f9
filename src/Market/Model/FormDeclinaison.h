#pragma once
#include "FormDocument.h"

// Field model of a combination: the columns of the combination table and the fields of the
// combination editor. Impacts are signed decimal numbers held as text.
class FormDeclinaison : public FormDocument
{
    Q_OBJECT
public:
    static const QString F_IS_DEFAULT;     // "is_default"
    static const QString F_PRICE_IMPACT;   // "price_impact"
    static const QString F_WEIGHT_IMPACT;  // "weight_impact"

    // The document may be null (the table builds a form only to declare its columns).
    explicit FormDeclinaison(Document* declinaison, QObject* parent = nullptr);
    ~FormDeclinaison() override;

    static QString labelPriceImpact();
    static QString labelPriceImpactHT();
    static QString labelPriceImpactTTC();
};
