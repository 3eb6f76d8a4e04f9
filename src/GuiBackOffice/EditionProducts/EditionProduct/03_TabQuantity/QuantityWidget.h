#pragma once
#include <QWidget>

class Document;
class InputValidator;
class StockDataRecord;
class Ui_QuantityWidget;

// The stock editor of one product or one combination. The merchant types the physical
// quantity wanted; the widget turns it into the record's pending delta, shows the server's
// quantities and the pending change, and offers a reset of the available stock. It writes
// nothing to the database: its owner saves the record.
class QuantityWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QuantityWidget(QWidget* parent = nullptr);
    ~QuantityWidget() override;

    // Binds the widget to a product and its stock record (already loaded). The quantity shown
    // is the record's initialStock(): the server's physical stock plus the pending delta.
    void init(Document* product, StockDataRecord* record);
    // Shows the stock editor when stock management is on, the notice otherwise.
    void onQuatityActivate(bool enabled);
    // False, with a message naming the field and focus on it, when the quantity shown is neither
    // empty nor a whole number from 0 to 9999999.
    bool validate();
    // Takes the typed quantity into the record when it is valid.
    void savePropertiesInDoc();

signals:
    void modified();

private slots:
    void onQuantityChange();
    void onResetAvailableStock();

public slots:
    void updateLabelInfos();

private:
    void showStockPage(bool stock);
    bool typedQuantity(int* quantity) const;

    Ui_QuantityWidget* mForm;
    StockDataRecord* mRecord = nullptr;
    Document* mDocument = nullptr;
    bool mStockEnabled = false;
    InputValidator* mValidator = nullptr;
};
