#pragma once
#include <QDoubleValidator>

#include <functional>

// Validator of a decimal number in [bottom, top] with at most `decimals` digits after the
// point, written with a point and no exponent or group separator ("1234.5"); a leading "-"
// only when bottom is negative.
//
// Live mode (default), run on each keystroke: any prefix of an accepted text is
// Intermediate ("", ".", "12."), so is a number out of range that has no more integer
// digits than the bounds; too many decimals or another character is Invalid.
// Strict mode, run before a value is kept: only a complete number within the bounds is
// Acceptable, everything else is Invalid.
class DoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    // Changes a text in place.
    using TextFunction = std::function<void(QString&)>;

    explicit DoubleValidator(QObject* parent = nullptr);
    DoubleValidator(double bottom, double top, int decimals, QObject* parent = nullptr);

    void setStrict(bool strict) { mStrict = strict; }
    bool isStrict() const { return mStrict; }

    State validate(QString& input, int& pos) const override;
    // Applies fixupMethod().
    void fixup(QString& input) const override;

    // Tidies an entered number: blanks around it removed, "," made ".", leading zeros
    // removed, "5." made "5", ".5" made "0.5". A text that is no number is only trimmed;
    // an empty one stays empty.
    static TextFunction fixupMethod();
    // Tidies as fixupMethod(), then writes a number within [bottom, top] rounded to
    // `decimals` digits without trailing zeros ("2.50" gives "2.5"). A number out of the
    // bounds is left as typed for the validator to refuse.
    static TextFunction preformatMethod(double bottom, double top, int decimals);

private:
    bool mStrict = false;
};
