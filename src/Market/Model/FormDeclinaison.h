#pragma once
#include "FormDocument.h"
#include "TableDeclinaison.h"

// The fields of the combination editor, built from the columns of the combination table
// (TableDeclinaison::columnSpecs()). Impacts are signed decimal numbers held as text.
class FormDeclinaison : public FormDocument
{
    Q_OBJECT
public:
    // The column names of TableDeclinaison.
    static const QString& F_IS_DEFAULT;
    static const QString& F_PRICE_IMPACT;
    static const QString& F_WEIGHT_IMPACT;

    explicit FormDeclinaison(Document* declinaison, QObject* parent = nullptr);
    ~FormDeclinaison() override;

    static QString labelPriceImpact();
    static QString labelPriceImpactHT();
    static QString labelPriceImpactTTC();
};
