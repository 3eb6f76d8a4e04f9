#pragma once
#include "FormDocument.h"

// The fields of the category editor, built from the columns of the localized category table
// (TableCategoryLocalized::columnSpecs()): every field is per language.
class FormCategory : public FormDocument
{
    Q_OBJECT
public:
    explicit FormCategory(Document* category, QObject* parent = nullptr);
    ~FormCategory() override;
};
