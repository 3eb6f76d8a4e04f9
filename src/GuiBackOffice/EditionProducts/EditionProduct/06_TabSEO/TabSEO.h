#pragma once
#include "TabEditionCommon.h"

namespace Ui {
class TabSEO;
}

// Search-engine fields of a product in the edition language: meta title, meta description and
// rewritten URL, bound to the editor's form (which holds their limits).
class TabSEO : public TabEditionCommon
{
    Q_OBJECT
public:
    TabSEO(QWidget* parent, Document* product);
    ~TabSEO() override;

private:
    Ui::TabSEO* ui;
};
