/*
 * Builds the product form from the columns of the product table and attaches labels and validators
 * to its fields. Two static decorators do this for fields that other forms can have too;
 * FormDeclinaison calls the one for the reference. The default currency and its decimals are
 * static, thus shared by all forms: setDefaultCurrency() writes both, amountValidator() reads both
 * and amountText() the decimals. The currency therefore has to be set before amount fields are
 * built; until then the code is empty and 2 decimals apply.
 */
#include "FormProduct.h"
#include "TableProduct.h"
#include "UrlSlug.h"

#include "Document.h"
#include "CurrencyUtils.h"
#include "DocumentGlobalShopParameters.h"
#include "Field.h"
#include "InputValidator.h"
#include "LocalDatabaseGuiThread.h"
#include "ModuleTaxRule.h"
#include "StringUtils.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

const QString& FormProduct::F_TYPE_PRODUCT = TableProduct::F_TYPE_PRODUCT;
const QString& FormProduct::F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON =
    TableProduct::F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON;
const QString& FormProduct::F_LOC_NAME = TableProduct::F_LOC_NAME;
const QString& FormProduct::F_PRICE = TableProduct::F_PRICE;
const QString& FormProduct::F_PRODUCT_OFFLINE = TableProduct::F_PRODUCT_OFFLINE;
const QString& FormProduct::F_LABEL_WHEN_PRICE_IS_NULL = TableProduct::F_LABEL_WHEN_PRICE_IS_NULL;
const QString& FormProduct::F_URL_REWRITING = TableProduct::F_URL_REWRITING;
const QString& FormProduct::F_META_TITLE = TableProduct::F_META_TITLE;
const QString& FormProduct::F_META_DESCRIPTION = TableProduct::F_META_DESCRIPTION;

QString FormProduct::mDefaultCurrency;
int FormProduct::mPriceDecimals = 2;

namespace {

const double AMOUNT_MAX = FormProduct::amountMax();

} // namespace

FormProduct::FormProduct(Document* product, QObject* parent) : FormDocument(product, parent)
{
    // Creates the fields that the rest of the constructor looks up by name. Those lookups are not
    // tested for null, so a column renamed or removed in columnSpecs() has to be changed here as
    // well.
    appendFields(TableProduct::columnSpecs());

    FormField* f = field(F_LOC_NAME);
    f->setLabelLong(tr("Product name long label"));
    f->setLabelShort(labelNameShort());
    f->setFieldValidator(InputValidator::lengthValidator(128, QString()));

    field(F_LABEL_WHEN_PRICE_IS_NULL)->setFieldValidator(InputValidator::lengthValidator(64, QString()));

    f = field(QStringLiteral("summary"));
    f->setLabelLong(tr("Summary long label"));
    f->setFieldValidator(InputValidator::lengthValidator(800, QString()));

    f = field(QStringLiteral("description"));
    f->setLabelLong(tr("Description long label"));
    f->setFieldValidator(InputValidator::lengthValidator(6000, QString()));

    field(QStringLiteral("availability"))->setLabelLong(tr("Availability long label"));

    // The price without tax keeps the stored precision, so that the one worked back from a
    // price typed with tax can be typed as well.
    InputValidator* price = InputValidator::numberValidator(labelAmountHT(), 0.0, AMOUNT_MAX, doublePrecision());
    price->setErrorMessage(
        tr("%1: enter an amount from 0 to %2 with at most %3 decimals. A price below zero can't be sold.")
            .arg(labelAmountHT(), QString::number(AMOUNT_MAX, 'f', 0))
            .arg(doublePrecision()));
    // The function is read before it is replaced, since the lambda needs it: it runs first and
    // writeAsAmount() then works on its output. With a currency of 2 decimals, a text left as "29"
    // by the first step is shown as "29.00".
    const InputValidator::TextFunction plain = price->preformatMethod();
    price->setPreformatMethod([plain](QString& text) {
        plain(text);
        writeAsAmount(text);
    });
    field(F_PRICE)->setFieldValidator(price);

    f = field(F_META_TITLE);
    f->setLabelLong(tr("Meta title long label"));
    f->setFieldValidator(InputValidator::lengthValidator(70, QString()));

    f = field(F_META_DESCRIPTION);
    f->setLabelLong(tr("Meta description long label"));
    f->setFieldValidator(oneLineValidator(160));

    f = field(F_URL_REWRITING);
    f->setLabelLong(tr("Url rewriting long label"));
    f->setFieldValidator(UrlSlug::fieldValidator(255));

    decorateProductDimensionAndWeight(this);
    decorateProductCommonFields(this);
}

FormProduct::~FormProduct() = default;

void FormProduct::decorateProductDimensionAndWeight(Form* form)
{
    // QT_TR_NOOP only marks the labels for extraction; the translation happens in the tr() call of
    // the loop, in the language active at that moment.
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
        FormField* field = form->field(QLatin1String(dimension.name));
        // A form without one of these columns is accepted: that field is skipped and the others
        // are still set up.
        if (!field)
            continue;
        field->setLabelLong(tr(dimension.label));
        // The validator is given labelLong(), so the label has to be set on the line before.
        field->setFieldValidator(InputValidator::numberValidator(field->labelLong(), 0.0, AMOUNT_MAX, doublePrecision()));
    }
}

void FormProduct::decorateProductCommonFields(Form* form)
{
    FormField* field = form->field(TableProduct::F_REFERENCE);
    if (!field)
        return;
    field->setLabelLong(tr("Reference long label"));
    field->setLabelShort(labelReferenceShort());
    field->setFieldValidator(InputValidator::alphaNumValidator(0, 32, QStringLiteral(" :._-#/")));
}

QString FormProduct::labelAmount()
{
    return tr("label Amount");
}

QString FormProduct::labelAmountHT()
{
    return tr("label Amount HT");
}

QString FormProduct::labelNameShort()
{
    return tr("Product name short label");
}

QString FormProduct::labelReferenceShort()
{
    return tr("Reference short label");
}

QString FormProduct::labelNameMissing()
{
    return tr("(no name in this language)");
}

QString FormProduct::labelAmountTTC()
{
    return tr("label Amount TTC");
}

// Reads the rule id from the product's tax rule column, replaces -1 by the shop's default rule and
// asks ModuleTaxRule for the rate. A product holding -1 in a shop whose default rule is 3 gets the
// rate of rule 3. A result of 0 can mean a true zero rate as well as a missing product, column or
// rule, so callers can't tell these apart.
double FormProduct::currentLocalTaxRate() const
{
    const Document* product = document();
    const auto* table = product ? dynamic_cast<const TableProduct*>(product->mainTable()) : nullptr;
    if (!table || !table->fieldTaxRule())
        return 0.0;
    long long idTaxRule = product->intValue(table->fieldTaxRule()->name(), -1);
    // -1: the shop's default rule, which the taxes page names (the first rule without one).
    if (idTaxRule == -1) {
        const long long idDefault = DocumentGlobalShopParameters(product->activeSqlDatabase(), -1).idDefaultTaxRule();
        // Without a default rule the id stays -1 and is passed on as it is.
        if (idDefault > 0)
            idTaxRule = idDefault;
    }
    double rate = 0.0;
    if (!ModuleTaxRule::computeTaxRateForCurrentShopZone(product->activeSqlDatabase(), idTaxRule, rate))
        return 0.0;
    return rate;
}

bool FormProduct::getTaxRateForShopZone(QString& name, double& rate, long long idLang) const
{
    // The database is the open project's and not the one of the edited document, which
    // currentLocalTaxRate() uses.
    const LocalSqlDatabase* database = LocalDatabaseGuiThread::instance()->activeDatabase();
    if (!database)
        return false;
    return ModuleTaxRule::getTaxRateForShopZone(database, name, rate, idLang);
}

int FormProduct::priceDecimals()
{
    return mPriceDecimals;
}

InputValidator* FormProduct::amountValidator(const QString& fieldLabel, double bottom, double top)
{
    // Read once: the validator and its message keep the decimals and currency of this moment, so
    // one made before setDefaultCurrency() doesn't follow the change.
    const int decimals = priceDecimals();
    InputValidator* validator = InputValidator::numberValidator(fieldLabel, bottom, top, decimals);
    const QString from = StringUtils::compactNumber(bottom);
    const QString to = StringUtils::compactNumber(top);
    // Zero decimals get a sentence of their own. In the other one tr() fills %n and picks the
    // plural form, then a single arg() call fills the four markers together, so a "%" in a label
    // is not taken for a marker.
    validator->setErrorMessage(
        decimals == 0 ? tr("%1: enter a whole amount from %2 to %3: the currency %4 has no decimals.")
                            .arg(fieldLabel, from, to, defaultCurrency())
                      : tr("%1: enter an amount from %2 to %3 with at most %n decimal(s) of the currency %4.", nullptr,
                           decimals)
                            .arg(fieldLabel, from, to, defaultCurrency()));
    return validator;
}

QString FormProduct::amountText(double amount)
{
    return CurrencyUtils::formatExactAmount(amount, priceDecimals());
}

void FormProduct::writeAsAmount(QString& text)
{
    bool ok = false;
    // The C locale makes the result independent of the user's language: the decimal sign is a dot.
    // An empty text doesn't convert, so an empty field stays empty and doesn't become "0.00".
    const double amount = QLocale::c().toDouble(text, &ok);
    if (ok)
        text = amountText(amount);
}

QString FormProduct::defaultCurrency()
{
    return mDefaultCurrency;
}

// The decimals are capped by the stored precision: a currency with 0 decimals gives 0, one with 8
// would give 6.
void FormProduct::setDefaultCurrency(const QString& currency)
{
    mDefaultCurrency = currency;
    // Kept with the currency: every price shown or converted asks for it.
    mPriceDecimals = qMin(doublePrecision(), CurrencyUtils::currencyDecimals(currency));
}

InputValidator* FormProduct::oneLineValidator(int maxLength)
{
    InputValidator* validator = InputValidator::lengthValidator(0, maxLength, QString());
    // QRegularExpressionValidator matches the whole text, so one line break anywhere, or a
    // character beyond maxLength, makes the final check fail. For 160 the pattern ends in {0,160}.
    validator->setFinalValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\r\\n]{0,%1}").arg(maxLength))));
    validator->setFixupMethod([](QString& text) {
        // simplified() also trims both ends: " a\r\n b " becomes "a b".
        text = text.simplified();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    });
    return validator;
}
