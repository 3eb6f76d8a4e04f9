#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "WeightImpactValidator.h"

#include "InputValidator.h"

const QString FormDeclinaison::F_IS_DEFAULT = QStringLiteral("is_default");
const QString FormDeclinaison::F_PRICE_IMPACT = QStringLiteral("price_impact");
const QString FormDeclinaison::F_WEIGHT_IMPACT = QStringLiteral("weight_impact");

namespace {
// Room for a signed impact; the validators judge the number, not the length.
const int IMPACT_LENGTH = 10;
}

FormDeclinaison::FormDeclinaison(Document* declinaison, QObject* parent) : FormDocument(declinaison, parent)
{
    auto* field = new FormField(F_IS_DEFAULT, FormFieldType::TypeBool, -1, FormFieldType::NoMultiLang);
    field->setLabelLong(tr("Default declinaison long label"));
    field->setDefaultValue(false);
    *this << field;

    // Its validator (signed amount or percentage) comes with the combination editor.
    field = new FormField(F_PRICE_IMPACT, FormFieldType::TypeLineText, IMPACT_LENGTH, FormFieldType::NoMultiLang);
    field->setDefaultValue(QStringLiteral("0.00"));
    *this << field;

    field = new FormField(F_WEIGHT_IMPACT, FormFieldType::TypeLineText, IMPACT_LENGTH, FormFieldType::NoMultiLang);
    field->setLabelLong(tr("Weigh impact long label"));
    auto* validator = new InputValidator;
    validator->setLiveValidator(new WeightImpactValidator(nullptr));
    auto* strict = new WeightImpactValidator(nullptr);
    strict->setStrict(true);
    validator->setFinalValidator(strict);
    validator->setFixupMethod(WeightImpactValidator::fixupMethod());
    validator->setPreformatMethod(WeightImpactValidator::preformatMethod());
    field->setFieldValidator(validator);
    field->setDefaultValue(QStringLiteral("0"));
    *this << field;

    FormProduct::addProductCommonFields(this);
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
