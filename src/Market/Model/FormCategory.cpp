/*
 * Builds the category form from the localized columns, then adds labels and length limits to the
 * name and the two meta texts.
 */
#include "FormCategory.h"
#include "FormProduct.h"
#include "TableCategoryLocalized.h"

#include "InputValidator.h"

FormCategory::FormCategory(Document* category, QObject* parent) : FormDocument(category, parent)
{
    // Must come first: field() below looks up the fields created here, and its result is used
    // without a test.
    appendFields(TableCategoryLocalized::columnSpecs());

    FormField* f = field(TableCategoryLocalized::F_LOC_NAME);
    f->setLabelLong(tr("Category name long label"));
    f->setFieldValidator(InputValidator::lengthValidator(128, QString()));

    // Same labels as the product's meta texts.
    f = field(TableCategoryLocalized::F_META_TITLE);
    // Calling FormProduct's tr() looks the label up in that class's translation context, so one
    // translation serves both forms.
    f->setLabelLong(FormProduct::tr("Meta title long label"));
    f->setFieldValidator(InputValidator::lengthValidator(70, QString()));

    f = field(TableCategoryLocalized::F_META_DESCRIPTION);
    f->setLabelLong(FormProduct::tr("Meta description long label"));
    f->setFieldValidator(FormProduct::oneLineValidator(160));
}

FormCategory::~FormCategory() = default;
