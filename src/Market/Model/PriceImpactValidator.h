#pragma once
#include <QValidator>

#include <functional>

// Price impact of a combination: a signed amount from 0 to 1e8, or a signed percentage from
// 0 to 1000 when the text ends with "%", with FormProduct::doublePrecision() decimals (an
// amount worked back from one with tax keeps them). One
// leading "+" or "-" and one trailing "%" are set aside; the number left is judged by
// DoubleValidator. A comma typed as decimal separator becomes a point.
class PriceImpactValidator : public QValidator
{
    Q_OBJECT
public:
    using TextFunction = std::function<void(QString&)>;

    explicit PriceImpactValidator(QObject* parent = nullptr);

    void setStrict(bool strict) { mStrict = strict; }
    bool isStrict() const { return mStrict; }

    // Rewrites "," as "." in `input`; `pos` is left alone.
    State validate(QString& input, int& pos) const override;

    // The number inside a price-impact text: without its first leading "+" (or, failing that,
    // "-") and its last "%".
    static QString cleanSymbols(const QString& text);
    // DoubleValidator's fix-up (resp. pre-format, bounded by the amount's top, an amount then
    // written as FormProduct::amountText writes it) applied to the number; the sign and the "%"
    // stay around it.
    static TextFunction fixupMethod();
    static TextFunction preformatMethod();

private:
    bool mStrict = false;
};
