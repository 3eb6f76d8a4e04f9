#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "WeightImpactValidator.h"

#include "InputValidator.h"

const QString& FormDeclinaison::F_IS_DEFAULT = TableDeclinaison::F_IS_DEFAULT;
const QString& FormDeclinaison::F_PRICE_IMPACT = TableDeclinaison::F_PRICE_IMPACT;
const QString& FormDeclinaison::F_WEIGHT_IMPACT = TableDeclinaison::F_WEIGHT_IMPACT;

FormDeclinaison::FormDeclinaison(Document* declinaison, QObject* parent) : FormDocument(declinaison, parent)
{
    appendFields(TableDeclinaison::columnSpecs());

    field(F_IS_DEFAULT)->setLabelLong(tr("Default declinaison long label"));

    // The price impact's validator (signed amount or percentage) comes with the combination
    // editor.
    FormField* weight = field(F_WEIGHT_IMPACT);
    weight->setLabelLong(tr("Weigh impact long label"));
    auto* validator = new InputValidator;
    validator->setLiveValidator(new WeightImpactValidator(nullptr));
    auto* strict = new WeightImpactValidator(nullptr);
    strict->setStrict(true);
    validator->setFinalValidator(strict);
    validator->setFixupMethod(WeightImpactValidator::fixupMethod());
    validator->setPreformatMethod(WeightImpactValidator::preformatMethod());
    weight->setFieldValidator(validator);

    FormProduct::decorateProductCommonFields(this);
}

FormDeclinaison::~FormDeclinaison() = default;

QString FormDeclinaison::labelPriceImpact()
{
    return tr("label price impact");
}

QString FormDeclinaison::labelPriceImpactHT()
{
    return tr("label price impact HT");
}

QString FormDeclinaison::labelPriceImpactTTC()
{
    return tr("label price impact TTC");
}
