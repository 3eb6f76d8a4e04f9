/*
 * Checks that the product, combination and category forms, and the tables that store their values,
 * keep an agreed set of fields, limits, defaults and column definitions. Most tests come in pairs:
 * QtTest calls the _data() method first, then runs the method of the same name once for each row
 * it added. Rows carry class names as text, and the helpers in the unnamed namespace turn them
 * into live forms or tables, or flatten a table into short strings that compare easily. The same
 * facts recur in the form rows, the column rows and the final SQLite test, so changing one field
 * usually means changing several lists here.
 */
#include "tst_forms.h"

#include "Errorable.h"
#include "FormCategory.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "InputValidator.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "TableCategory.h"
#include "TableCategoryLocalized.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableProductLocalized.h"
#include "WeightImpactValidator.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <QSqlRecord>
#include <functional>
#include <memory>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the "expected" column of
// the weight impact test. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QValidator::State)

namespace {

// Maps the form name of a data row to a new form owned by the caller. An unknown name gives null,
// and the tests use the result without checking it, so rows must use one of the three names
// exactly as spelled here.
std::unique_ptr<FormDocument> makeForm(const QString& name)
{
    if (name == QLatin1String("FormProduct"))
        return std::make_unique<FormProduct>(nullptr, nullptr);
    if (name == QLatin1String("FormDeclinaison"))
        return std::make_unique<FormDeclinaison>(nullptr, nullptr);
    if (name == QLatin1String("FormCategory"))
        return std::make_unique<FormCategory>(nullptr, nullptr);
    return nullptr;
}

using FormFactory = std::function<Table*(Database*)>;

// Wraps the constructor of T in a function that needs no state of its own, so classes with
// different types can sit in one map. The new table is returned as a raw pointer and is tied to
// the database passed in.
template <class T>
FormFactory factoryOfForm()
{
    return [](Database* db) -> Table* { return new T(db); };
}

// Builds the table class named in a data row inside the given database. Callers declare the
// database first, so that it outlives the pointer they get back.
Table* buildOfForm(const QString& className, Database* db)
{
    // Built once, on the first call, and shared by the later ones. A table class under test needs
    // an entry here before a data row can name it.
    static const QMap<QString, FormFactory> factories = {
        {"TableProduct", factoryOfForm<TableProduct>()},
        {"TableProductLocalized", factoryOfForm<TableProductLocalized>()},
        {"TableDeclinaison", factoryOfForm<TableDeclinaison>()},
        {"TableCategory", factoryOfForm<TableCategory>()},
        {"TableCategoryLocalized", factoryOfForm<TableCategoryLocalized>()},
    };
    // The contains() check matters: value() on a missing key would give an empty std::function,
    // and calling that throws. An unknown name gives null instead.
    return factories.contains(className) ? factories.value(className)(db) : nullptr;
}

// Recognises framework columns by prefix alone, case-sensitively: "reserved_position" and
// "import_modified" match, "reference" does not. A form column given one of these prefixes would
// lose its type and size in the column description and stop counting as the class's own in the
// index description.
bool isFrameworkColumn(const QString& name)
{
    return name.startsWith(QLatin1String("reserved_")) || name.startsWith(QLatin1String("import_"));
}

// Names of the columns the framework base of `table` declares by itself.
QStringList baseColumns(Table* table)
{
    // A separate database keeps the comparison table out of the one being tested. Both it and the
    // base table are used only to collect names, which are copied into the returned list.
    Database scratch;
    // The base is chosen to match the kind of table examined, since the caller skips as many
    // columns as this base declares. A wrong base would shift the start of the description.
    Table* base = nullptr;
    if (auto* localized = dynamic_cast<NetSqlTableLocalized*>(table))
        base = new NetSqlTableLocalized(localized->mainTableName(), &scratch);
    else
        base = new NetSqlTable(QStringLiteral("scratch"), &scratch);
    QStringList names;
    for (const Field* field : base->fields())
        names << field->name();
    return names;
}

// The columns a table class declares after those of its framework base, in order:
// "name type size" for its own columns, "name -> table delete D update U" for foreign keys,
// the bare name for framework column groups (import columns, position).
QStringList describeColumnsOfForm(Table* table)
{
    // Flattens the columns into strings so that one list comparison covers name, type, size,
    // foreign key rules and order. The numbers are the enum values cast to int, so renumbering an
    // enum changes the text.
    QStringList result;
    const QList<Field*>& fields = table->fields();
    // Skips by count, not by name: with n base columns the description starts at index n. This
    // relies on fields() listing the base columns first. The base table is built once, as the loop
    // starts.
    for (int i = baseColumns(table).size(); i < fields.size(); ++i) {
        const Field* field = fields.at(i);
        // Tested before the foreign key case, so a framework column is written as its bare name
        // whatever its type. A foreign key then reads like "fk_product_id -> product delete 3
        // update 0", and the remaining columns like "reference 8 32".
        if (isFrameworkColumn(field->name()))
            result << field->name();
        else if (field->isForeignKey())
            result << QStringLiteral("%1 -> %2 delete %3 update %4")
                          .arg(field->name(), field->foreignTableName())
                          .arg(int(ForeignKey::onDelete(field->foreignKeyOptions())))
                          .arg(int(ForeignKey::onUpdate(field->foreignKeyOptions())));
        else
            result << QStringLiteral("%1 %2 %3").arg(field->name()).arg(int(field->type())).arg(field->size());
    }
    return result;
}

// Indexes that involve a column of the class itself: "a+b" or "a+b unique"; the row's
// synchronisation identifier is written "syncId".
QStringList describeIndexesOfForm(Table* table)
{
    // Null when the table is not a NetSqlTable; its index columns are then written under their
    // plain names.
    const auto* netTable = dynamic_cast<NetSqlTable*>(table);
    const QStringList frameworkColumns = baseColumns(table);
    QStringList result;
    for (const Table::Index& index : table->indexes()) {
        QStringList names;
        // Becomes true as soon as one column of the index belongs to the class, which is enough to
        // keep the whole index. For "syncId+is_default unique", is_default sets it; an index made
        // of base columns alone is left out.
        bool own = false;
        for (const Field* field : index.fields) {
            // The synchronisation column is found by comparing field pointers, so the expected
            // text does not depend on its real name.
            names << (netTable && field == netTable->syncId() ? QStringLiteral("syncId") : field->name());
            // Two tests are needed: the prefix test catches the import and position columns, which
            // a class may declare after its base columns, and the name list catches what the base
            // declares itself.
            own = own || !(isFrameworkColumn(field->name()) || frameworkColumns.contains(field->name()));
        }
        if (own)
            result << names.join(QLatin1Char('+')) + (index.unique ? QStringLiteral(" unique") : QString());
    }
    return result;
}

} // namespace

// States the full definition of each form field. Values must follow the addColumn order and types,
// because QtTest checks a row against its columns. In these rows types 1, 2 and 3 have length -1,
// while types 4 and 5 have a positive length.
void TestForms::formFields_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("multiLang");
    QTest::addColumn<QString>("labelLong");
    QTest::addColumn<QString>("labelShort");
    QTest::addColumn<int>("modeFt");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<bool>("validator");

    // An invalid QVariant stands for "no default", which is not the same as a default of 0, false
    // or an empty string.
    const QVariant none;
    const QString P = QStringLiteral("FormProduct");
    QTest::newRow("product stock_enabled") << P << "stock_enabled" << 3 << -1 << false << "" << "" << 0 << QVariant(false) << false;
    QTest::newRow("product type_product") << P << "type_product" << 1 << -1 << false << "" << "" << 0 << QVariant(0) << false;
    QTest::newRow("product product_offline") << P << "product_offline" << 3 << -1 << false << "" << "" << 0 << QVariant(false) << false;
    QTest::newRow("product force_display_first_img") << P << "force_display_first_img" << 3 << -1 << false << "" << ""
                                                     << 0 << QVariant(false) << false;
    // The number before the default is the mode_ft property: 2 here, 1 for summary and
    // description, 0 for fields such as the meta texts. The same modes are expected of the table
    // columns in columnProperties_data().
    QTest::newRow("product loc_name") << P << "loc_name" << 5 << 128 << true << "Product name long label"
                                      << "Product name short label" << 2 << none << true;
    QTest::newRow("product alt_label_null_price") << P << "alt_label_null_price" << 5 << 64 << true << "" << "" << 2
                                                  << none << true;
    QTest::newRow("product summary") << P << "summary" << 4 << 800 << true << "Summary long label" << "" << 1 << none << true;
    QTest::newRow("product description") << P << "description" << 4 << 6000 << true << "Description long label" << ""
                                         << 1 << none << true;
    // The default 3 is the value published as AVAILABILITY_DEFAULT in the phpDefinition rows, and
    // a newly saved product must read it back in the SQLite test.
    QTest::newRow("product availability") << P << "availability" << 1 << -1 << false << "Availability long label" << ""
                                          << 0 << QVariant(3) << false;
    // The default is the integer 0 even though prices hold decimals. formFields() compares the
    // variant type too, so a default of 0.0 would fail.
    QTest::newRow("product price") << P << "price" << 2 << -1 << false << "" << "" << 0 << QVariant(0) << true;
    QTest::newRow("product meta_title") << P << "meta_title" << 4 << 70 << true << "Meta title long label" << "" << 0
                                        << none << true;
    QTest::newRow("product meta_description") << P << "meta_description" << 4 << 160 << true
                                              << "Meta description long label" << "" << 0 << none << true;
    QTest::newRow("product url_rewriting") << P << "url_rewriting" << 4 << 255 << true << "Url rewriting long label" << ""
                                           << 0 << none << true;
    // This text field has no validator. productFormRefusesInvalidText() relies on that to show
    // that broken characters are refused even where no validator is attached.
    QTest::newRow("product demat_txt_code") << P << "demat_txt_code" << 4 << 8192 << false << "" << "" << 0 << none << false;
    QTest::newRow("product dim_width") << P << "dim_width" << 2 << -1 << false << "Delivery Width long label" << "" << 0
                                       << QVariant(0) << true;
    QTest::newRow("product dim_height") << P << "dim_height" << 2 << -1 << false << "Delivery height long label" << ""
                                        << 0 << QVariant(0) << true;
    QTest::newRow("product dim_depth") << P << "dim_depth" << 2 << -1 << false << "Delivery depth long label" << "" << 0
                                       << QVariant(0) << true;
    QTest::newRow("product weight") << P << "weight" << 2 << -1 << false << "Delivery weight long label" << "" << 0
                                    << QVariant(0) << true;
    QTest::newRow("product reference") << P << "reference" << 5 << 32 << false << "Reference long label"
                                       << "Reference short label" << 2 << none << true;

    const QString D = QStringLiteral("FormDeclinaison");
    QTest::newRow("combination is_default") << D << "is_default" << 3 << -1 << false << "Default declinaison long label"
                                            << "" << 0 << QVariant(false) << false;
    // Both impacts are short text fields, type 5 with 10 characters, so that a sign or a percent
    // mark can be kept. Their default is therefore the string "0", not a number.
    QTest::newRow("combination price_impact") << D << "price_impact" << 5 << 10 << false << "" << "" << 0
                                              << QVariant(QStringLiteral("0")) << true;
    QTest::newRow("combination weight_impact") << D << "weight_impact" << 5 << 10 << false << "Weigh impact long label"
                                               << "" << 0 << QVariant(QStringLiteral("0")) << true;
    QTest::newRow("combination reference") << D << "reference" << 5 << 32 << false << "Reference long label"
                                           << "Reference short label" << 2 << none << true;

    const QString C = QStringLiteral("FormCategory");
    QTest::newRow("category loc_name") << C << "loc_name" << 5 << 128 << true << "Category name long label" << "" << 2
                                       << none << true;
    QTest::newRow("category meta_title") << C << "meta_title" << 4 << 70 << true << "Meta title long label" << "" << 0
                                         << none << true;
    QTest::newRow("category meta_description") << C << "meta_description" << 4 << 160 << true
                                               << "Meta description long label" << "" << 0 << none << true;
}

// Looks up one field and compares it with its row. QCOMPARE and QVERIFY leave the method at the
// first mismatch, so a failing row reports one difference at a time.
void TestForms::formFields()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, length);
    QFETCH(bool, multiLang);
    QFETCH(QString, labelLong);
    QFETCH(QString, labelShort);
    QFETCH(int, modeFt);
    QFETCH(QVariant, defaultValue);
    QFETCH(bool, validator);

    const auto theForm = makeForm(form);
    FormField* field = theForm->field(name);
    QVERIFY(field);
    QCOMPARE(int(field->type()), type);
    QCOMPARE(field->length(), length);
    QCOMPARE(field->isMultiLang(), multiLang);
    QCOMPARE(field->labelLong(), labelLong);
    QCOMPARE(field->labelShort(), labelShort);
    // An unset property reads as an invalid variant, and toInt() turns that into 0. A field
    // without the property therefore passes the rows that expect 0.
    QCOMPARE(field->property("mode_ft").toInt(), modeFt);
    // The type is compared before the value because QVariant may convert numbers when it compares:
    // integer 0 and double 0.0 could pass as equal.
    QCOMPARE(field->defaultValue().userType(), defaultValue.userType());
    QCOMPARE(field->defaultValue(), defaultValue);
    // Checks only that a validator is present or absent; fieldValidators() tests what it accepts.
    QCOMPARE(field->fieldValidator() != nullptr, validator);
}

// Lists the complete fields of each form in order. A field added to a form must be added here as
// well as to the formFields rows, which on their own would not notice an extra field.
void TestForms::formFieldOrder_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("FormProduct") << "FormProduct"
                                 << QStringList{"stock_enabled", "type_product", "product_offline",
                                                "force_display_first_img", "loc_name", "alt_label_null_price",
                                                "summary", "description", "availability", "price", "meta_title",
                                                "meta_description", "url_rewriting", "demat_txt_code", "dim_width",
                                                "dim_height", "dim_depth", "weight", "reference"};
    QTest::newRow("FormDeclinaison") << "FormDeclinaison"
                                     << QStringList{"is_default", "price_impact", "weight_impact", "reference"};
    QTest::newRow("FormCategory") << "FormCategory" << QStringList{"loc_name", "meta_title", "meta_description"};
}

void TestForms::formFieldOrder()
{
    QFETCH(QString, form);
    QFETCH(QStringList, names);
    // The list comparison covers length, names and order together, so a missing, extra or moved
    // field fails.
    const auto theForm = makeForm(form);
    QStringList actual;
    for (const FormField* field : theForm->fields())
        actual << field->name();
    QCOMPARE(actual, names);
}

// Each row gives an input, whether it is accepted, and the text after validation. The validator
// may rewrite its argument, so textAfter is stated for refused inputs too.
void TestForms::fieldValidators_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("textAfter");

    const QString P = QStringLiteral("FormProduct");
    // Texts exactly at and one over the 128 character limit of both name fields, so that an
    // off-by-one error in either direction shows up.
    const QString a128(128, QLatin1Char('a'));
    const QString a129(129, QLatin1Char('a'));
    QTest::newRow("product name 128") << P << "loc_name" << a128 << true << a128;
    QTest::newRow("product name 129") << P << "loc_name" << a129 << false << a129;
    QTest::newRow("meta title 71") << P << "meta_title" << QString(71, 'm') << false << QString(71, 'm');
    // The inner line break becomes one space, while the closing "\r\n" disappears and leaves no
    // trailing space. The text is then accepted as a single line.
    QTest::newRow("meta description made one line") << P << "meta_description" << "line one\nline two\r\n" << true
                                                    << "line one line two";
    QTest::newRow("meta description 160") << P << "meta_description" << QString(160, 'd') << true << QString(160, 'd');
    QTest::newRow("meta description 161") << P << "meta_description" << QString(161, 'd') << false << QString(161, 'd');
    // A stored URL is taken as it is: only what the merchant types is brought to slug form.
    QTest::newRow("url rewriting kept as stored") << P << "url_rewriting" << "Sac_Cabas-Toile-été/Сумка?x=1" << true
                                                  << "Sac_Cabas-Toile-été/Сумка?x=1";
    // One character over the 255 limit. Stored URLs are not rewritten to slug form, but their
    // length is still checked.
    QTest::newRow("url rewriting 256") << P << "url_rewriting" << QString(256, 'u') << false << QString(256, 'u');
    // Shows accepted punctuation: space, colon, point, underscore, dash, hash and slash. The rows
    // below show that plus and equals signs are refused.
    QTest::newRow("reference characters") << P << "reference" << "REF 12:3._-#/" << true << "REF 12:3._-#/";
    QTest::newRow("reference 33") << P << "reference" << QString(33, 'R') << false << QString(33, 'R');
    QTest::newRow("reference plus") << P << "reference" << "REF+1" << false << "REF+1";
    QTest::newRow("reference url character") << P << "reference" << "a=b" << false << "a=b";
    // A decimal comma is replaced with a point in the text itself, so the caller receives "12.5".
    QTest::newRow("price comma") << P << "price" << "12,5" << true << "12.5";
    QTest::newRow("price negative") << P << "price" << "-1" << false << "-1";
    // Just over the limit of 100000000. The next row exceeds the other limit, with seven decimals
    // where six are allowed.
    QTest::newRow("price above 1e8") << P << "price" << "100000001" << false << "100000001";
    QTest::newRow("price 7 decimals") << P << "price" << "1.1234567" << false << "1.1234567";
    QTest::newRow("price letters") << P << "price" << "12a" << false << "12a";
    QTest::newRow("weight") << P << "weight" << "0.5" << true << "0.5";
    // A plain conversion to double would succeed here, since 1e308 is finite. The refusal has to
    // come from the field's own rules.
    QTest::newRow("weight exponent") << P << "weight" << "1e308" << false << "1e308";
    QTest::newRow("width negative") << P << "dim_width" << "-12" << false << "-12";
    // An empty number is refused rather than read as 0, although the field's default is 0.
    QTest::newRow("depth empty") << P << "dim_depth" << "" << false << "";

    const QString C = QStringLiteral("FormCategory");
    QTest::newRow("category name 128") << C << "loc_name" << a128 << true << a128;
    QTest::newRow("category name 129") << C << "loc_name" << a129 << false << a129;
    QTest::newRow("category meta description one line") << C << "meta_description" << "a\nb" << true << "a b";
    // Shows that the line break is replaced but the text is not cut. 150 + 1 + 20 gives 171
    // characters before and after the replacement, still over 160, so the text is refused yet
    // comes back with a space in place of the break.
    const QString longText = QString(150, 'x') + QLatin1Char('\n') + QString(20, 'y');
    const QString longFixed = QString(150, 'x') + QLatin1Char(' ') + QString(20, 'y');
    QTest::newRow("category meta description still too long") << C << "meta_description" << longText << false << longFixed;

    const QString D = QStringLiteral("FormDeclinaison");
    // The explicit plus survives while the comma becomes a point.
    QTest::newRow("weight impact plus comma") << D << "weight_impact" << "+1,5" << true << "+1.5";
    QTest::newRow("weight impact minus") << D << "weight_impact" << "-2" << true << "-2";
    QTest::newRow("weight impact default") << D << "weight_impact" << "0" << true << "0";
    QTest::newRow("weight impact plus minus") << D << "weight_impact" << "+-3" << false << "+-3";
    QTest::newRow("weight impact above 1e8") << D << "weight_impact" << "-150000000" << false << "-150000000";
    QTest::newRow("weight impact 7 decimals") << D << "weight_impact" << "1.1234567" << false << "1.1234567";
    QTest::newRow("weight impact empty") << D << "weight_impact" << "" << false << "";
    // Leading zeros go but decimals stay as typed: "+007.50" becomes "+7.50", not "+7.5". Trailing
    // zeros are dropped by the preformat step tested further down.
    QTest::newRow("weight impact zeros tidied") << D << "weight_impact" << "+007.50" << true << "+7.50";
    QTest::newRow("price impact default") << D << "price_impact" << "0.00" << true << "0.00";
    // The price impact also takes a percentage, with its own limit: "-12,5%" passes after the
    // comma is replaced, while "1500%" is refused although 1500 is far below the limit for plain
    // amounts.
    QTest::newRow("price impact percentage comma") << D << "price_impact" << "-12,5%" << true << "-12.5%";
    QTest::newRow("price impact percentage above 1000") << D << "price_impact" << "1500%" << false << "1500%";
    QTest::newRow("price impact above 1e8") << D << "price_impact" << "-150000000" << false << "-150000000";
}

// Runs the validator directly, without a widget, and checks the verdict, the rewritten text and
// the error message together.
void TestForms::fieldValidators()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, textAfter);

    const auto theForm = makeForm(form);
    QVERIFY(theForm->field(field));
    const InputValidator* validator = theForm->field(field)->fieldValidator();
    QVERIFY(validator);
    // validate() works on this copy, so the fetched input stays as the row gave it.
    QString text = input;
    QString error;
    QCOMPARE(validator->validate(text, &error), accepted);
    QCOMPARE(text, textAfter);
    // The message must be empty exactly when the text is accepted; a refusal without a message
    // fails too.
    QCOMPARE(error.isEmpty(), accepted);
    // A number refused names its field: the message starts with the field's label.
    const FormField* f = theForm->field(field);
    // The impacts are recognised by name because they are text fields, with the same type as
    // loc_name in the formFields rows, so the type test alone would miss them.
    const bool number = f->type() == FormFieldType::TypeDouble || field.endsWith(QLatin1String("_impact"));
    if (!accepted && number) {
        // The two price fields have an empty long label, so their label comes from static
        // functions of the form classes. The other number fields use their own: a refused weight
        // must give a message starting with "Delivery weight long label:".
        const QString label = field == QLatin1String("price_impact") ? FormDeclinaison::labelPriceImpactHT()
                              : field == QLatin1String("price")      ? FormProduct::labelAmountHT()
                                                                     : f->labelLong();
        // The empty check keeps the test meaningful: with an empty label, a message starting with
        // a bare colon would pass.
        QVERIFY2(!label.isEmpty() && error.startsWith(label + QLatin1Char(':')), qPrintable(error));
    }
}

void TestForms::metaDescriptionFinalValidator()
{
    // Without the fix-up, the final check itself refuses line breaks.
    for (const QString& form : {QStringLiteral("FormProduct"), QStringLiteral("FormCategory")}) {
        const auto theForm = makeForm(form);
        // This is the plain QValidator inside the field's validator, reached directly so that no
        // line break is replaced before the check.
        const QValidator* final = theForm->field(QStringLiteral("meta_description"))->fieldValidator()->finalValidator();
        QVERIFY(final);
        // Copied by value because QValidator::validate() takes a non-const reference. A line feed
        // and a carriage return are tried separately, and both must be Invalid, not merely
        // Intermediate.
        for (QString text : {QStringLiteral("a\nb"), QStringLiteral("a\rb")}) {
            int pos = 0;
            QCOMPARE(final->validate(text, pos), QValidator::Invalid);
        }
        // Exactly 160 characters, the longest text allowed, shows that the refusals above come
        // from the line breaks.
        QString ok = QString(160, 'z');
        int pos = 0;
        QCOMPARE(final->validate(ok, pos), QValidator::Acceptable);
    }
}

// Rows place broken UTF-16 at the start, in the middle and at the end of a text, and in fields
// with and without a validator. The two accepted rows show that a proper pair passes in both kinds
// of field.
void TestForms::productFormRefusesInvalidText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // The two halves of one character outside the 16-bit range: D83D followed by DE00 is U+1F600.
    // They are built from code units because a lone half has no valid UTF-8 form to write in a
    // literal.
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE00));
    QTest::newRow("name, lone high") << "loc_name" << "Cha" + high + "ise" << false;
    QTest::newRow("name, lone low at start") << "loc_name" << low + "Chaise" << false;
    // Both halves are present but in the wrong order, so neither is paired. A check that merely
    // counted halves would let this through.
    QTest::newRow("name, reversed pair at end") << "loc_name" << "Chaise" + low + high << false;
    QTest::newRow("name, valid pair") << "loc_name" << "Cha" + high + low + "ise" << true;
    QTest::newRow("description, lone high") << "description" << "Oak" + high << false;
    QTest::newRow("meta description, lone low") << "meta_description" << "Oak" + low << false;
    QTest::newRow("reference, lone high") << "reference" << "REF" + high << false;
    QTest::newRow("download code without validator, lone low") << "demat_txt_code" << "code" + low << false;
    QTest::newRow("download code without validator, valid pair") << "demat_txt_code" << "code" + high + low << true;
}

// The product editor's fields, bound to real edits, name a broken character as such.
void TestForms::productFormRefusesInvalidText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // Declared before the window, so the window and the edits it owns are destroyed first and the
    // form last.
    FormProduct form(nullptr);
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* reference = new QLineEdit(&window);
    auto* description = new QPlainTextEdit(&window);
    auto* metaDescription = new QPlainTextEdit(&window);
    auto* code = new QPlainTextEdit(&window);
    // Binds the five fields named in the data rows. A row for another field needs its own edit and
    // bind() call here.
    QVERIFY(form.bind(FormProduct::F_LOC_NAME, name));
    QVERIFY(form.bind(TableProduct::F_REFERENCE, reference));
    QVERIFY(form.bind(QStringLiteral("description"), description));
    QVERIFY(form.bind(FormProduct::F_META_DESCRIPTION, metaDescription));
    QVERIFY(form.bind(TableProduct::F_DEMAT_CODE, code));
    // With the edits still empty the form must pass, so a later refusal can only come from the
    // text set below.
    QVERIFY(form.validate(&window, false));

    // The bound widget is one of two kinds, and they take text through different calls. The second
    // cast is not checked, so a bound field must use a QLineEdit or a QPlainTextEdit.
    if (auto* edit = qobject_cast<QLineEdit*>(form.boundWidget(field)))
        edit->setText(text);
    else
        qobject_cast<QPlainTextEdit*>(form.boundWidget(field))->setPlainText(text);
    QCOMPARE(form.validate(&window, false), accepted);
    if (accepted)
        return;
    // The refusal has to name the field that was filled in, and the message below is compared word
    // for word, so rewording it in the form means changing it here.
    QCOMPARE(form.lastRefusedField(), field);
    QCOMPARE(form.lastValidationError(),
             QStringLiteral("The text contains an invalid character (an unpaired UTF-16 surrogate). Remove it or type the text again."));
}

// Covers the two modes of the validator. While the user types, "+" alone and 150000000 are
// Intermediate, since more typing or deleting can still make them valid; in strict mode an
// unfinished sign and a value beyond the limit are Invalid.
void TestForms::weightImpactValidate_data()
{
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("expected");
    QTest::addColumn<QString>("inputAfter");

    QTest::newRow("plus and comma") << false << "+1,5" << QValidator::Acceptable << "+1.5";
    QTest::newRow("minus") << false << "-2" << QValidator::Acceptable << "-2";
    QTest::newRow("plus then minus") << false << "+-3" << QValidator::Invalid << "+-3";
    QTest::newRow("two minus") << false << "--3" << QValidator::Invalid << "--3";
    QTest::newRow("sign alone live") << false << "+" << QValidator::Intermediate << "+";
    QTest::newRow("sign alone strict") << true << "+" << QValidator::Invalid << "+";
    QTest::newRow("above top live") << false << "150000000" << QValidator::Intermediate << "150000000";
    QTest::newRow("above top strict") << true << "-150000000" << QValidator::Invalid << "-150000000";
    // The limit itself is accepted, and it applies to the size of the number, so -100000000 passes
    // just as the positive value would be expected to by the rule on magnitude.
    QTest::newRow("top strict") << true << "-100000000" << QValidator::Acceptable << "-100000000";
    // Too many decimals are Invalid even while typing. The comma is still replaced, so the text
    // changes although it is refused.
    QTest::newRow("seven decimals") << false << "1,1234567" << QValidator::Invalid << "1.1234567";
    QTest::newRow("six decimals strict") << true << "+12,000001" << QValidator::Acceptable << "+12.000001";
    QTest::newRow("letters") << false << "+1kg" << QValidator::Invalid << "+1kg";
}

void TestForms::weightImpactValidate()
{
    QFETCH(bool, strict);
    QFETCH(QString, input);
    QFETCH(QValidator::State, expected);
    QFETCH(QString, inputAfter);

    // A new validator starts in live mode; strict mode has to be switched on explicitly.
    WeightImpactValidator validator(nullptr);
    QVERIFY(!validator.isStrict());
    validator.setStrict(strict);
    QString text = input;
    // An arbitrary cursor position, deliberately past the end of the texts. The validator must
    // leave it alone even when it swaps a comma for a point, which does not change the length.
    int pos = 42;
    QCOMPARE(validator.validate(text, pos), expected);
    QCOMPARE(text, inputAfter);
    QCOMPARE(pos, 42);
}

// Compares two clean-up steps on the same input. Fixup keeps the decimals as typed, while
// preformat also shortens the number: "+1,50" becomes "+1.50" with the first and "+1.5" with the
// second.
void TestForms::weightImpactFixupAndPreformat_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("preformatted");

    QTest::newRow("plus kept") << "+1,50" << "+1.50" << "+1.5";
    QTest::newRow("minus kept") << "-007" << "-7" << "-7";
    QTest::newRow("no integer part") << "+.5" << "+0.5" << "+0.5";
    QTest::newRow("trailing point") << "3." << "3" << "3";
    // Fixup leaves all seven decimals, so the validator can still refuse them. Preformat rounds to
    // six: -1.1234567 becomes -1.123457.
    QTest::newRow("rounded") << "-1.1234567" << "-1.1234567" << "-1.123457";
    // Neither step invents a value: an empty text stays empty and, in the next row, a lone sign
    // stays a lone sign.
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("sign alone") << "+" << "+" << "+";
    // The doubled sign is kept so that validation can refuse it. Dropping one would silently turn
    // a typing mistake into a number.
    QTest::newRow("second sign stays") << "+-3" << "+-3" << "+-3";
}

void TestForms::weightImpactFixupAndPreformat()
{
    QFETCH(QString, input);
    QFETCH(QString, fixed);
    QFETCH(QString, preformatted);

    // cleanSymbols() does drop the leading plus, turning "+-3" into "-3". The last data row checks
    // that this does not happen in fixup or preformat.
    QCOMPARE(WeightImpactValidator::cleanSymbols(QStringLiteral("+-3")), QStringLiteral("-3"));
    QString text = input;
    WeightImpactValidator::fixupMethod()(text);
    QCOMPARE(text, fixed);
    // Starts again from the raw input, so preformat is tested by itself and not on text that fixup
    // has already tidied.
    text = input;
    WeightImpactValidator::preformatMethod()(text);
    QCOMPARE(text, preformatted);
}

// Fixes the numbers behind the product types. They are the values kept in the type_product column
// and published by phpDefinition(), so renumbering them would change the meaning of existing rows.
void TestForms::productTypesAndCurrency()
{
    QCOMPARE(int(FormProduct::TYPE_PRODUCT_STANDARD), 0);
    QCOMPARE(int(FormProduct::TYPE_PRODUCT_PACK), 1);
    QCOMPARE(int(FormProduct::TYPE_PRODUCT_COURSE_SERVICE), 2);
    QCOMPARE(int(FormProduct::TYPE_PRODUCT_DEMATERIALIZED), 3);
    QCOMPARE(FormProduct::doublePrecision(), 6);

    // The currency is static and shared by the whole process, so this expects that nothing has set
    // it before. It is emptied again at the end to leave the same state for whatever runs next.
    QVERIFY(FormProduct::defaultCurrency().isEmpty());
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    QCOMPARE(FormProduct::defaultCurrency(), QStringLiteral("EUR"));
    FormProduct::setDefaultCurrency(QString());
}

// The expected numbers are written out, not taken from the classes, so that an accidental change
// of an identifier makes a row fail.
void TestForms::tableIdentifier_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("identifier");
    QTest::newRow("TableProduct") << "TableProduct" << 100;
    QTest::newRow("TableDeclinaison") << "TableDeclinaison" << 103;
    QTest::newRow("TableProductLocalized") << "TableProductLocalized" << 104;
    QTest::newRow("TableCategory") << "TableCategory" << 108;
    QTest::newRow("TableCategoryLocalized") << "TableCategoryLocalized" << 109;
}

void TestForms::tableIdentifier()
{
    QFETCH(QString, className);
    QFETCH(int, identifier);
    NetSqlDatabase db;
    Table* table = buildOfForm(className, &db);
    QVERIFY(table);
    const QVariant id = table->tableIdentifier();
    // The variant must really hold an int; toInt() alone would also accept the string "100".
    QCOMPARE(id.userType(), int(QMetaType::Int));
    QCOMPARE(id.toInt(), identifier);
    if (className == QLatin1String("TableDeclinaison"))
        QCOMPARE(TableDeclinaison::TABLE_IDENTIFIER, 103);
}

// Lists the constants each table publishes, by name and value. Some names differ from their
// column: F_ID_TAX_RULE stands for fk_system_gencode_id. An empty map, as for TableCategory, means
// that nothing may be published.
void TestForms::phpDefinition_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("TableProduct") << "TableProduct"
                                  << QVariantMap{{"F_TYPE_PRODUCT", "type_product"},
                                                 {"TYPE_PRODUCT_STANDARD", 0},
                                                 {"TYPE_PRODUCT_PACK", 1},
                                                 {"TYPE_PRODUCT_DEMATERIALIZED", 3},
                                                 {"TYPE_PRODUCT_COURSE_SERVICE", 2},
                                                 {"F_ID_DEFAULT_CATEGORY", "fk_category_id"},
                                                 {"F_ID_TAX_RULE", "fk_system_gencode_id"},
                                                 {"F_VAL_STOCK_ENABLED", "stock_enabled"},
                                                 {"AVAILABILITY_DEFAULT", 3},
                                                 {"AVAILABILITY_REFUSE", 4},
                                                 {"AVAILABILITY_ACCEPT", 5},
                                                 {"F_PRICE", "price"},
                                                 {"F_PRODUCT_OFFLINE", "product_offline"},
                                                 {"F_REFERENCE", "reference"},
                                                 {"F_NEW_PRODUCT_DATETIME", "new_flag_datetime"},
                                                 {"F_LABEL_WHEN_PRICE_IS_NULL", "alt_label_null_price"},
                                                 {"F_META_TITLE", "meta_title"},
                                                 {"F_META_DESCRIPTION", "meta_description"},
                                                 {"F_URL_REWRITING", "url_rewriting"},
                                                 {"F_DEMAT_CODE", "demat_txt_code"}};
    QTest::newRow("TableProductLocalized") << "TableProductLocalized" << QVariantMap{{"F_LOC_NAME", "loc_name"}};
    QTest::newRow("TableDeclinaison") << "TableDeclinaison"
                                      << QVariantMap{{"F_FK_ID_PRODUCT", "fk_product_id"},
                                                     {"F_IS_DEFAULT", "is_default"},
                                                     {"F_PRICE_IMPACT", "price_impact"},
                                                     {"F_WEIGHT_IMPACT", "weight_impact"}};
    QTest::newRow("TableCategory") << "TableCategory" << QVariantMap{};
    QTest::newRow("TableCategoryLocalized") << "TableCategoryLocalized"
                                            << QVariantMap{{"F_LOC_NAME", "loc_name"},
                                                           {"F_META_TITLE", "meta_title"},
                                                           {"F_META_DESCRIPTION", "meta_description"}};
}

void TestForms::phpDefinition()
{
    QFETCH(QString, className);
    QFETCH(QVariantMap, expected);
    NetSqlDatabase db;
    Table* table = buildOfForm(className, &db);
    QVERIFY(table);
    const QVariantMap map = table->phpDefinition();
    // QMap returns its keys sorted, so the order in the data rows does not matter, but a missing
    // or extra constant fails here before any value is compared.
    QCOMPARE(map.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        // Separates the number 3 from the text "3", which a converting comparison could treat as
        // equal.
        QCOMPARE(map.value(it.key()).userType(), it.value().userType());
        QCOMPARE(map.value(it.key()), it.value());
    }
    // A new map at each call.
    QCOMPARE(table->phpDefinition(), map);
}

// Type numbers here belong to Field and differ from those of the forms: stock_enabled is 4 here
// and 3 in the formFields rows. The multi-language form fields are expected in the localized
// tables, the others in the main tables, both in form order.
void TestForms::columns_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("indexes");

    QTest::newRow("TableProduct") << "TableProduct" << "product"
                                  << QStringList{"stock_enabled 4 -1",
                                                 "type_product 2 -1",
                                                 "product_offline 4 -1",
                                                 "force_display_first_img 4 -1",
                                                 "availability 2 -1",
                                                 "price 6 -1",
                                                 "demat_txt_code 5 -1",
                                                 "dim_width 6 -1",
                                                 "dim_height 6 -1",
                                                 "dim_depth 6 -1",
                                                 "weight 6 -1",
                                                 "reference 8 32",
                                                 "import_extern_id",
                                                 "import_modified",
                                                 "fk_category_id -> category delete 2 update 3",
                                                 "fk_system_gencode_id -> system_gencode delete 2 update 3",
                                                 "new_flag_datetime 7 -1"}
                                  << QStringList{"product_offline", "stock_enabled", "price"};
    // The meta texts and the URL have size -1, so their limits of 70, 160 and 255 characters are
    // absent from the column and rest on the form's validators. The table name comes from the same
    // function the database code offers, not from a fixed string.
    QTest::newRow("TableProductLocalized") << "TableProductLocalized" << NetSqlDatabase::localizedTableName("product")
                                           << QStringList{"loc_name 8 128",
                                                          "alt_label_null_price 8 64",
                                                          "summary 5 -1",
                                                          "description 5 -1",
                                                          "meta_title 5 -1",
                                                          "meta_description 5 -1",
                                                          "url_rewriting 5 -1",
                                                          "import_extern_id",
                                                          "import_modified"}
                                           << QStringList{};
    // The unique index joins the synchronisation identifier with is_default. schemaInSqlite()
    // checks that it does not block combinations that are not yet synchronised.
    QTest::newRow("TableDeclinaison") << "TableDeclinaison" << "combination"
                                      << QStringList{"is_default 4 -1",
                                                     "price_impact 8 10",
                                                     "weight_impact 8 10",
                                                     "reference 8 32",
                                                     "fk_product_id -> product delete 3 update 0",
                                                     "import_extern_id",
                                                     "import_modified"}
                                      << QStringList{"syncId+is_default unique"};
    // No form field appears here, because the category form's fields are all multi-language and
    // live in the localized table. The foreign key points back to the category table itself and
    // holds the parent category.
    QTest::newRow("TableCategory") << "TableCategory" << "category"
                                   << QStringList{"reserved_position",
                                                  "fk_category_id -> category delete 2 update 0",
                                                  "import_extern_id",
                                                  "import_modified"}
                                   << QStringList{};
    QTest::newRow("TableCategoryLocalized") << "TableCategoryLocalized" << NetSqlDatabase::localizedTableName("category")
                                            << QStringList{"loc_name 8 128",
                                                           "meta_title 5 -1",
                                                           "meta_description 5 -1",
                                                           "import_extern_id",
                                                           "import_modified"}
                                            << QStringList{};
}

void TestForms::columns()
{
    QFETCH(QString, className);
    QFETCH(QString, tableName);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, indexes);

    NetSqlDatabase db;
    Table* table = buildOfForm(className, &db);
    QVERIFY(table);
    QCOMPARE(table->name(), tableName);
    // The database must return this very object under its name, which shows that constructing a
    // table is enough to register it.
    QCOMPARE(db.getTable(tableName), table);
    QCOMPARE(describeColumnsOfForm(table), columns);
    QCOMPARE(describeIndexesOfForm(table), indexes);

    // The named accessors must return the same Field objects as a lookup by column name. The
    // localized tables have no such checks here.
    if (auto* product = dynamic_cast<TableProduct*>(table)) {
        QCOMPARE(product->fieldDefaultCategory(), table->getField("fk_category_id"));
        QCOMPARE(product->fieldTaxRule(), table->getField("fk_system_gencode_id"));
    } else if (auto* combination = dynamic_cast<TableDeclinaison*>(table)) {
        QCOMPARE(combination->fieldProduct(), table->getField("fk_product_id"));
    } else if (auto* category = dynamic_cast<TableCategory*>(table)) {
        QCOMPARE(category->fieldParentCategory(), table->getField("fk_category_id"));
        QCOMPARE(category->fieldPosition(), table->getField(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT));
    }
}

// Repeats the defaults and full-text modes of the form rows, now for the table columns, so that a
// difference between form and table shows up. Mode 0 means the column is not indexed for full
// text.
void TestForms::columnProperties_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<int>("ftMode");

    const QVariant none;
    QTest::newRow("stock off") << "TableProduct" << "stock_enabled" << QVariant(false) << 0;
    QTest::newRow("standard type") << "TableProduct" << "type_product" << QVariant(0) << 0;
    QTest::newRow("online") << "TableProduct" << "product_offline" << QVariant(false) << 0;
    QTest::newRow("availability 3") << "TableProduct" << "availability" << QVariant(3) << 0;
    QTest::newRow("price 0") << "TableProduct" << "price" << QVariant(0) << 0;
    QTest::newRow("weight 0") << "TableProduct" << "weight" << QVariant(0) << 0;
    QTest::newRow("reference indexed") << "TableProduct" << "reference" << none << 2;
    QTest::newRow("demat code") << "TableProduct" << "demat_txt_code" << none << 0;
    QTest::newRow("name indexed") << "TableProductLocalized" << "loc_name" << none << 2;
    QTest::newRow("label if no price indexed") << "TableProductLocalized" << "alt_label_null_price" << none << 2;
    QTest::newRow("summary indexed") << "TableProductLocalized" << "summary" << none << 1;
    QTest::newRow("description indexed") << "TableProductLocalized" << "description" << none << 1;
    QTest::newRow("meta title") << "TableProductLocalized" << "meta_title" << none << 0;
    QTest::newRow("not default combination") << "TableDeclinaison" << "is_default" << QVariant(false) << 0;
    QTest::newRow("price impact") << "TableDeclinaison" << "price_impact" << QVariant("0") << 0;
    QTest::newRow("weight impact") << "TableDeclinaison" << "weight_impact" << QVariant("0") << 0;
    QTest::newRow("category name indexed") << "TableCategoryLocalized" << "loc_name" << none << 2;
}

void TestForms::columnProperties()
{
    QFETCH(QString, className);
    QFETCH(QString, column);
    QFETCH(QVariant, defaultValue);
    QFETCH(int, ftMode);

    NetSqlDatabase db;
    Table* table = buildOfForm(className, &db);
    const Field* field = table->getField(column);
    QVERIFY(field);
    QCOMPARE(field->defaultValue(), defaultValue);
    // The flag and the mode must agree: indexed exactly when the mode is above 0.
    QCOMPARE(field->isIndexedFT(), ftMode > 0);
    QCOMPARE(field->ftSplitMode(), ftMode);
}

// Takes the table classes through a real SQLite file: create the schema, inspect the column names,
// then save rows and read them back. The order matters, because the schema must exist before
// records are saved, and the product before the combinations that refer to it.
void TestForms::schemaInSqlite()
{
    // Declared first, so it is destroyed last: the directory and the database file are removed
    // after the database object is gone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Holds the table definitions and must outlive the local database, which receives a pointer to
    // it.
    NetSqlDatabase model;
    // The pointers are not kept, since each table registers itself in the model and is fetched
    // later by name. Categories come before products, and products before combinations, in the
    // direction of their foreign keys.
    new TableCategory(&model);
    new TableCategoryLocalized(&model);
    new TableProduct(&model);
    new TableProductLocalized(&model);
    new TableDeclinaison(&model);

    LocalSqlDatabase local(dir.filePath(QStringLiteral("shop.db")), &model);
    Errorable error;
    QVERIFY2(local.open(true, &error), qPrintable(error.errorMessage()));
    QVERIFY2(local.updateSchema(&error), qPrintable(error.errorMessage()));

    // Form columns under their local SQL names.
    const QSqlRecord productColumns = local.database().record(QStringLiteral("product"));
    // The local name adds a type prefix to the column name: price becomes dbl_price, and
    // reference, with size 32, becomes vc_32_reference. Changing a type or size therefore changes
    // the SQL name too.
    for (const char* name : {"bool_stock_enabled", "int_type_product", "dbl_price", "txt_demat_txt_code",
                             "vc_32_reference", "sqlid_fk_category_id", "sqlid_fk_system_gencode_id"})
        QVERIFY2(productColumns.contains(QLatin1String(name)), name);
    // The translated name must be absent from the main table; the localized table is checked for
    // it just below.
    QVERIFY(!productColumns.contains(QStringLiteral("vc_128_loc_name")));
    const QSqlRecord localizedColumns = local.database().record(NetSqlDatabase::localizedTableName("product"));
    for (const char* name : {"vc_128_loc_name", "vc_64_alt_label_null_price", "txt_summary", "txt_url_rewriting"})
        QVERIFY2(localizedColumns.contains(QLatin1String(name)), name);
    const QSqlRecord categoryColumns = local.database().record(QStringLiteral("category"));
    QVERIFY(!categoryColumns.contains(QStringLiteral("vc_128_loc_name")));

    // A new product row takes the form's defaults.
    NetSqlRecord product(model.getNsTable(TableProduct::TABLE_NAME), &local);
    // No value is set before saving, so what is read back below comes from the column defaults.
    QVERIFY2(product.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessage()));
    // A second record is loaded by identifier, so the values come from the database and not from
    // the memory of the record that was saved.
    NetSqlRecord loaded(model.getNsTable(TableProduct::TABLE_NAME), &local);
    QVERIFY(loaded.load(product.sqlId(), &error));
    QCOMPARE(loaded.value(TableProduct::F_VAL_STOCK_ENABLED).toBool(), false);
    QCOMPARE(loaded.value(FormProduct::F_TYPE_PRODUCT).toInt(), 0);
    QCOMPARE(loaded.value(FormProduct::F_PRODUCT_OFFLINE).toBool(), false);
    QCOMPARE(loaded.value(QStringLiteral("availability")).toInt(), 3);
    QCOMPARE(loaded.value(FormProduct::F_PRICE).toDouble(), 0.0);

    // Several combinations not yet synchronised, none the default, pass the unique index.
    for (int i = 0; i < 2; ++i) {
        // Two rows are needed, as a single one could never collide in the unique index.
        NetSqlRecord combination(model.getNsTable(TableDeclinaison::TABLE_NAME), &local);
        combination.setValue(QStringLiteral("fk_product_id"), product.sqlId());
        // The same false value is set in both rows, so is_default gives the index nothing to tell
        // them apart.
        combination.setValue(FormDeclinaison::F_IS_DEFAULT, false);
        QVERIFY2(combination.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessage()));
        NetSqlRecord back(model.getNsTable(TableDeclinaison::TABLE_NAME), &local);
        QVERIFY(back.load(combination.sqlId(), &error));
        // The impacts were not set above, so the text "0" shows that their string default was
        // applied.
        QCOMPARE(back.value(FormDeclinaison::F_PRICE_IMPACT).toString(), QStringLiteral("0"));
        QCOMPARE(back.value(FormDeclinaison::F_WEIGHT_IMPACT).toString(), QStringLiteral("0"));
    }
    // Closes the file before the temporary directory is deleted; some platforms refuse to remove a
    // file that is still open.
    local.close();
}

#include "TestMain.h"
TM_REGISTER_TEST(TestForms);
