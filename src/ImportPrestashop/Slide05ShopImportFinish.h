#pragma once
// The import wizard's finish slide: what the import brought (products, combinations,
// categories, images), which shop language went to which project language, the images missing
// on the host or unreadable, the categories the shop has switched off and the rows left out.
#include "WizardSlideFinish.h"

class QPlainTextEdit;
struct PrestaImportReport;

class Slide05ShopImportFinish : public WizardSlideFinish
{
    Q_OBJECT
public:
    explicit Slide05ShopImportFinish(QWidget* parent = nullptr);

    void onSlideShow() override;
    // The report as the slide shows it, one line a fact.
    QString reportText() const;

private:
    QPlainTextEdit* mReport;
};
