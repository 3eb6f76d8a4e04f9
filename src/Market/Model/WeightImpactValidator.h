#pragma once
#include <QValidator>

#include <functional>

// Weight impact of a combination: a decimal magnitude from 0 to 1e8 with
// FormProduct::doublePrecision() decimals, after one optional leading "+" or "-". A comma
// typed as decimal separator becomes a point. The magnitude is judged by DoubleValidator.
class WeightImpactValidator : public QValidator
{
    Q_OBJECT
public:
    using TextFunction = std::function<void(QString&)>;

    explicit WeightImpactValidator(QObject* parent = nullptr);

    void setStrict(bool strict) { mStrict = strict; }
    bool isStrict() const { return mStrict; }

    // Rewrites "," as "." in `input`; `pos` is left alone.
    State validate(QString& input, int& pos) const override;

    // The text without its first leading "+" (or, failing that, "-").
    static QString cleanSymbols(const QString& text);
    // DoubleValidator's fix-up (resp. pre-format) applied to the magnitude; the sign stays.
    static TextFunction fixupMethod();
    static TextFunction preformatMethod();

private:
    bool mStrict = false;
};
