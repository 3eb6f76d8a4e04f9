#pragma once
#include "FormDocument.h"

// Field model of a category: every field is per language, so they all become columns of
// the localized category table.
class FormCategory : public FormDocument
{
    Q_OBJECT
public:
    // The document may be null (the tables build a form only to declare their columns).
    explicit FormCategory(Document* category, QObject* parent = nullptr);
    ~FormCategory() override;
};
