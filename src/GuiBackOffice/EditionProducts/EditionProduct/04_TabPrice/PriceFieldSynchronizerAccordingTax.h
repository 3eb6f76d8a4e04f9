#pragma once
#include <QObject>

class LineEdit;
class QLineEdit;

// Keeps a price excluding tax and a price including tax in step for one tax rate: what the
// user types in one field is converted into the other. Only the excluding-tax price is
// stored; the including-tax field is a view of it: ProductPrices::priceWithTax, in the
// currency's decimals. A price typed with tax is what the shop sells at: the price without
// tax worked back from it keeps FormProduct::doublePrecision() decimals (shown in the
// currency's, the whole value behind the text: LineEdit::valueText), so that it gives the
// typed price back. A percentage ("10%", "-15%") is the same on both sides.
class PriceFieldSynchronizerAccordingTax : public QObject
{
    Q_OBJECT
public:
    // Direction of one conversion: from the excluding-tax amount, or from the including-tax one.
    enum TypeTvaComputing { COMPUTE_TTC_FROM_HT = 0, COMPUTE_HT_FROM_TTC = 1 };

    explicit PriceFieldSynchronizerAccordingTax(QObject* parent = nullptr);

    // Binds the two fields; called once, before anything else.
    void init(LineEdit* excludingTax, LineEdit* includingTax);
    // The rate in percent (a negative rate counts as 0); recomputes the including-tax field.
    void setTax(double rate);
    // No rate can be known (`reason` says why): the including-tax field stays empty, disabled,
    // "unknown", until the next setTax().
    void setTaxUnknown(const QString& reason);
    bool isTaxUnknown() const { return mUnknown; }
    double tax() const { return mRate; }
    // The excluding-tax value as a number (decimal comma or point; the whole value behind a
    // rounded text); 0 when it is not one.
    double currentPriceHT() const;

    void amountChanged(TypeTvaComputing direction, const QString& text, QLineEdit* target);

signals:
    void modified();

public slots:
    void onAmount_HT_Changed(const QString& text);
    void onAmount_TTC_Changed(const QString& text);

private:
    LineEdit* mEditHT = nullptr;
    LineEdit* mEditTTC = nullptr;
    double mRate = 0.0;
    bool mUnknown = false;
};
