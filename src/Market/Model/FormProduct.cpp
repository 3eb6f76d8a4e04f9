#include "FormProduct.h"
#include "TableProduct.h"

#include "Document.h"
#include "Field.h"
#include "InputValidator.h"
#include "ModuleTaxRule.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

const QString FormProduct::F_TYPE_PRODUCT = QStringLiteral("type_product");
const QString FormProduct::F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON = QStringLiteral("force_display_first_img");
const QString FormProduct::F_LOC_NAME = QStringLiteral("loc_name");
const QString FormProduct::F_PRICE = QStringLiteral("price");
const QString FormProduct::F_PRODUCT_OFFLINE = QStringLiteral("product_offline");
const QString FormProduct::F_LABEL_WHEN_PRICE_IS_NULL = QStringLiteral("alt_label_null_price");
const QString FormProduct::F_URL_REWRITING = QStringLiteral("url_rewriting");
const QString FormProduct::F_META_TITLE = QStringLiteral("meta_title");
const QString FormProduct::F_META_DESCRIPTION = QStringLiteral("meta_description");

QString FormProduct::mDefaultCurrency;

namespace {

const double AMOUNT_MAX = 100000000.0;

FormField* newField(const QString& name, FormFieldType::TypeField type, int length,
                    FormFieldType::MultiLangSupport multiLang = FormFieldType::NoMultiLang)
{
    auto* field = new FormField(name, type, length, FormFieldType::NoMultiLang);
    field->setMultiLangSupport(multiLang);
    return field;
}

} // namespace

FormProduct::FormProduct(Document* product, QObject* parent) : FormDocument(product, parent)
{
    FormField* field = newField(TableProduct::F_VAL_STOCK_ENABLED, FormFieldType::TypeBool, -1);
    field->setDefaultValue(false);
    *this << field;

    field = newField(F_TYPE_PRODUCT, FormFieldType::TypeInt, -1);
    field->setDefaultValue(int(TYPE_PRODUCT_STANDARD));
    *this << field;

    field = newField(F_PRODUCT_OFFLINE, FormFieldType::TypeBool, -1);
    field->setDefaultValue(false);
    *this << field;

    field = newField(F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON, FormFieldType::TypeBool, -1);
    field->setDefaultValue(false);
    *this << field;

    field = newField(F_LOC_NAME, FormFieldType::TypeLineText, 128, FormFieldType::MultiLang);
    field->setLabelLong(tr("Product name long label"));
    field->setLabelShort(tr("Product name short label"));
    field->setProperty("mode_ft", 2);
    field->setFieldValidator(InputValidator::lengthValidator(128, QString()));
    *this << field;

    field = newField(F_LABEL_WHEN_PRICE_IS_NULL, FormFieldType::TypeLineText, 64, FormFieldType::MultiLang);
    field->setProperty("mode_ft", 2);
    field->setFieldValidator(InputValidator::lengthValidator(64, QString()));
    *this << field;

    field = newField(QStringLiteral("summary"), FormFieldType::TypeText, 800, FormFieldType::MultiLang);
    field->setLabelLong(tr("Summary long label"));
    field->setProperty("mode_ft", 1);
    field->setFieldValidator(InputValidator::lengthValidator(800, QString()));
    *this << field;

    field = newField(QStringLiteral("description"), FormFieldType::TypeText, 6000, FormFieldType::MultiLang);
    field->setLabelLong(tr("Description long label"));
    field->setProperty("mode_ft", 1);
    field->setFieldValidator(InputValidator::lengthValidator(6000, QString()));
    *this << field;

    // 3: the shop's default behaviour when out of stock (AVAILABILITY_DEFAULT).
    field = newField(QStringLiteral("availability"), FormFieldType::TypeInt, -1);
    field->setLabelLong(tr("Availability long label"));
    field->setDefaultValue(3);
    *this << field;

    field = newField(F_PRICE, FormFieldType::TypeDouble, -1);
    field->setFieldValidator(InputValidator::doubleValidator(0.0, AMOUNT_MAX, doublePrecision()));
    field->setDefaultValue(0);
    *this << field;

    field = newField(F_META_TITLE, FormFieldType::TypeText, 70, FormFieldType::MultiLang);
    field->setLabelLong(tr("Meta title long label"));
    field->setFieldValidator(InputValidator::lengthValidator(70, QString()));
    *this << field;

    field = newField(F_META_DESCRIPTION, FormFieldType::TypeText, 160, FormFieldType::MultiLang);
    field->setLabelLong(tr("Meta description long label"));
    field->setFieldValidator(oneLineValidator(160));
    *this << field;

    field = newField(F_URL_REWRITING, FormFieldType::TypeText, 255, FormFieldType::MultiLang);
    field->setLabelLong(tr("Url rewriting long label"));
    field->setFieldValidator(InputValidator::alphaNumValidator(0, 255, QStringLiteral("-&?/_.=")));
    *this << field;

    *this << newField(TableProduct::F_DEMAT_CODE, FormFieldType::TypeText, 8192);

    addProductDimensionAndWeight(this);
    addProductCommonFields(this);
}

FormProduct::~FormProduct() = default;

void FormProduct::addProductDimensionAndWeight(Form* form)
{
    const struct
    {
        const char* name;
        const char* label;
    } dimensions[] = {
        {"dim_width", QT_TR_NOOP("Delivery Width long label")},
        {"dim_height", QT_TR_NOOP("Delivery height long label")},
        {"dim_depth", QT_TR_NOOP("Delivery depth long label")},
        {"weight", QT_TR_NOOP("Delivery weight long label")},
    };
    for (const auto& dimension : dimensions) {
        FormField* field = newField(QLatin1String(dimension.name), FormFieldType::TypeDouble, -1);
        field->setLabelLong(tr(dimension.label));
        field->setFieldValidator(InputValidator::doubleValidator(0.0, AMOUNT_MAX, doublePrecision()));
        field->setDefaultValue(0);
        *form << field;
    }
}

void FormProduct::addProductCommonFields(Form* form)
{
    FormField* field = newField(TableProduct::F_REFERENCE, FormFieldType::TypeLineText, 32);
    field->setLabelLong(tr("Reference long label"));
    field->setLabelShort(tr("Reference short label"));
    field->setProperty("mode_ft", 2);
    field->setFieldValidator(InputValidator::alphaNumValidator(0, 32, QStringLiteral(" :._-#/")));
    *form << field;
}

QString FormProduct::labelAmount()
{
    return tr("label Amount");
}

QString FormProduct::labelAmountHT()
{
    return tr("label Amount HT");
}

QString FormProduct::labelAmountTTC()
{
    return tr("label Amount TTC");
}

double FormProduct::currentLocalTaxRate() const
{
    const Document* product = document();
    const auto* table = product ? dynamic_cast<const TableProduct*>(product->mainTable()) : nullptr;
    if (!table || !table->fieldTaxRule())
        return 0.0;
    const long long idTaxRule = product->intValue(table->fieldTaxRule()->name(), -1);
    double rate = 0.0;
    if (!ModuleTaxRule::computeTaxRateForCurrentShopZone(product->activeSqlDatabase(), idTaxRule, rate))
        return 0.0;
    return rate;
}

QString FormProduct::defaultCurrency()
{
    return mDefaultCurrency;
}

void FormProduct::setDefaultCurrency(const QString& currency)
{
    mDefaultCurrency = currency;
}

InputValidator* FormProduct::oneLineValidator(int maxLength)
{
    InputValidator* validator = InputValidator::lengthValidator(0, maxLength, QString());
    validator->setFinalValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\r\\n]{0,%1}").arg(maxLength))));
    validator->setFixupMethod([](QString& text) {
        text = text.simplified();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    });
    return validator;
}
