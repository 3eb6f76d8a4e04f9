#pragma once
// The import wizard's finish slide: what the import brought (products, combinations,
// categories, images), which shop language went to which project language, the images missing
// on the host or unreadable, the categories the shop has switched off and what was left out,
// in the merchant's words (products, categories, images...).
#include "WizardSlideFinish.h"

#include <QMap>
#include <QStringList>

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
    // One line per kind of record left out ("2 links between a product and a category"), from
    // the counts by table of the shop.
    static QStringList leftOutLines(const QMap<QString, int>& droppedByShopTable);

private:
    QPlainTextEdit* mReport;
};
