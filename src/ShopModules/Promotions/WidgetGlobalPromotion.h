#pragma once
#include "DocumentPromotionSerializableWrapper.h"
#include "PromotionRule.h"

#include <QWidget>

class InputValidator;
class ModulePromotionSerializableSettings;
class TablePromoRulesWidget;
class Ui_WidgetGlobalPromotion;

// The promotions page: the days a new product counts as new, the promo-code box of the payment
// page, and the catalogue and cart rules. There is no save button: every change saves the
// whole record at once. A save that fails is told; the page keeps what the merchant entered and
// the next change (or leaving the frame) saves it again.
class WidgetGlobalPromotion : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGlobalPromotion(QWidget* parent);
    ~WidgetGlobalPromotion() override;

    // Days a new product counts as new when none is set.
    static int defaultDurationNewProduct() { return 7; }

    // Puts a rules table with its add, remove and edit buttons into `container` and fills it.
    void createTableWidgetRules(QWidget* container, PromotionRule::TypePromoRule type, TablePromoRulesWidget* table,
                                ModulePromotionSerializableSettings* settings);

    TablePromoRulesWidget* tableCartRules() const { return mTableCart; }
    TablePromoRulesWidget* tableCatalogRules() const { return mTableCatalog; }
    // Whether a change could not be saved yet.
    bool hasUnsavedChanges() const { return mUnsaved; }

    static QString messageSaveFailed();
    // Said when a duration outside 1 to 9999 days is typed.
    static QString messageDurationRange();
    // messageDurationRange() when the typed duration is refused; empty when it is taken.
    QString durationProblem() const;
    // Puts back, in the field and stored, the duration of before the refused one was typed (its
    // first keys may have been saved on the way: "9999" of "99999").
    void dropTypedDuration();

public slots:
    // Saves, and tells the merchant when that fails.
    void onModified();
    // Writes the page into the record and saves it; false when it could not be saved (or
    // there is no record).
    bool saveProperties();

protected:
    // Leaving the duration field (Tab, a click, Return) with a refused duration says why.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The typed days (the default when empty); false when refused.
    bool typedDuration(int* days) const;

    Ui_WidgetGlobalPromotion* ui;
    // Says why the typed duration is refused and takes the focus back to the field.
    void refuseTypedDuration();

    InputValidator* mDurationValidator = nullptr;
    bool mCheckingDuration = false;
    // The stored duration when the field last took the focus with a duration it could take.
    int mDurationBeforeEdit = -1;
    DocumentPromotionSerializableWrapper mWrapper;
    TablePromoRulesWidget* mTableCart = nullptr;
    TablePromoRulesWidget* mTableCatalog = nullptr;
    bool mUnsaved = false;
};
