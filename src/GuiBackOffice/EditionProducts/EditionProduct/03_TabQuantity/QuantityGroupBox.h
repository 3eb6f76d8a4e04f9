#pragma once
#include <QGroupBox>

class Button;
class Document;
class QLabel;
class QuantityWidget;
class StockDataRecord;

// The stock block of a product: a checkable box whose check switches stock management on
// or off, around the stock editor (replaced by a notice when the stock is managed per
// combination), with a button that explains stock management in a help bubble.
class QuantityGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit QuantityGroupBox(QWidget* parent = nullptr);
    ~QuantityGroupBox() override;

    // Binds the box to a product and its loaded stock record; the box is checked as the
    // product's stock management.
    void init(Document* product, StockDataRecord* stock);
    // False, with a message, when the quantity shown is refused.
    bool validate();
    // Takes the typed quantity into the stock record; no database write.
    void savePropertiesInDoc();
    void setHasDeclinaison(bool hasCombinations);

    QuantityWidget* quantityWidget() const { return mQuantityWidget; }

signals:
    void modified();
    void quantityActivated(bool on);

private slots:
    void onStockHelp();
    void onQuantityActivate(bool on);

private:
    bool mHasDeclinaison = false;
    Document* mProduct = nullptr;
    StockDataRecord* mStock = nullptr;
    QuantityWidget* mQuantityWidget;
    QLabel* mLabelDeclinaison;
    Button* mButtonHelp;
};
