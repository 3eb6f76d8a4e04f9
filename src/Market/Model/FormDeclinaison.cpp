/*
 * Builds the form of a combination from the columns of its table, then gives labels to the default
 * flag and the weight impact and an input validator to both impacts. One template makes the two
 * validators from a type that supplies the check, the fix-up and the pre-format functions. The
 * number of decimals in the messages and the set-up of the reference field come from FormProduct,
 * so both editors follow the same rules there.
 */
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "PriceImpactValidator.h"
#include "WeightImpactValidator.h"

#include "InputValidator.h"

namespace {

// Live check while typing, strict check when the form is validated, and the validator's
// fix-up and pre-format functions.
template <typename ImpactValidator>
InputValidator* impactValidator()
{
    auto* validator = new InputValidator;
    auto* live = new ImpactValidator(nullptr);
    live->setStrict(true);
    validator->setLiveValidator(InputValidator::typingValidator(live));
    auto* strict = new ImpactValidator(nullptr);
    strict->setStrict(true);
    validator->setFinalValidator(strict);
    validator->setFixupMethod(ImpactValidator::fixupMethod());
    validator->setPreformatMethod(ImpactValidator::preformatMethod());
    return validator;
}

} // namespace

const QString& FormDeclinaison::F_IS_DEFAULT = TableDeclinaison::F_IS_DEFAULT;
const QString& FormDeclinaison::F_PRICE_IMPACT = TableDeclinaison::F_PRICE_IMPACT;
const QString& FormDeclinaison::F_WEIGHT_IMPACT = TableDeclinaison::F_WEIGHT_IMPACT;

FormDeclinaison::FormDeclinaison(Document* declinaison, QObject* parent) : FormDocument(declinaison, parent)
{
    // Must come first: the field() calls below use their result without a null test, so the
    // columns have to be in the form already.
    appendFields(TableDeclinaison::columnSpecs());

    field(F_IS_DEFAULT)->setLabelLong(tr("Default declinaison long label"));

    // Text for the two messages only. The impact validators get no range from here, so a change of
    // their limits has to be repeated in this string.
    const QString top = QStringLiteral("100000000");
    InputValidator* price = impactValidator<PriceImpactValidator>();
    price->setErrorMessage(tr("%1: enter an amount from -%2 to %2 or a percentage from -1000% to 1000%, with at most "
                              "%n decimal(s).", nullptr, FormProduct::doublePrecision())
                               .arg(labelPriceImpactHT(), top));
    field(F_PRICE_IMPACT)->setFieldValidator(price);
    FormField* weight = field(F_WEIGHT_IMPACT);
    weight->setLabelLong(tr("Weigh impact long label"));
    InputValidator* weightImpact = impactValidator<WeightImpactValidator>();
    // The message quotes weight->labelLong(), so the label has to be set before this line.
    weightImpact->setErrorMessage(tr("%1: enter a weight from -%2 to %2 with at most %n decimal(s).", nullptr,
                                     FormProduct::doublePrecision())
                                      .arg(weight->labelLong(), top));
    weight->setFieldValidator(weightImpact);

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
