#pragma once
#include <QLineEdit>

// A line edit that shows a fixed suffix (a unit, a currency symbol) inside its frame, after
// the text. The suffix is drawn, never part of the text: text() returns the value alone.
class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);
    ~LineEdit() override;

    // Empty removes the suffix.
    void setSuffix(const QString& suffix);
    void setSuffixe(const QString& suffix) { setSuffix(suffix); }
    QString suffix() const { return mSuffix; }
    // Suffix made of a currency: the ISO code's symbol ("EUR" gives "€"), the code itself
    // when no locale knows it.
    void setCurrencySuffixe(const QString& currencyCode);
    static QString currencySymbol(const QString& currencyCode);

    // A decimal number typed by the user: blanks ignored, a decimal comma or point ("12,5",
    // "12.5"). 0 and *ok false when the text is no number (an empty text included).
    static double stringEditToDouble(const QString& text, bool* ok = nullptr);
    double valueDouble(bool* ok = nullptr) const { return stringEditToDouble(valueText(), ok); }

    // Shows `shown` for the value `value` that it rounds (a converted amount shown in its
    // currency's decimals): until the text changes or the user edits it, valueText() is
    // `value`, so that showing a value rounded never changes what is read back.
    void setTextForValue(const QString& shown, const QString& value);
    // The value setTextForValue() gave while the edit still shows its text; text() otherwise.
    QString valueText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSuffixMargin();
    int suffixWidth() const;
    QString mSuffix;
    QString mShownForValue;
    QString mValue;
};
