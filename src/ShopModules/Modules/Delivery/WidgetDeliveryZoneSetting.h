#pragma once
#include <QGroupBox>
#include <QWidget>

class DeliveryRangeSettings;
class LineEdit;
class QLabel;
class QPushButton;
class QToolButton;
class TableWidgetDeliveryRanges;
class WidgetEditionZone;

// The box that edits the upper bound of the selected range of a delivery grid, between the
// range's lower bound and the next range's upper bound.
class WidgetEditionRange : public QGroupBox
{
    Q_OBJECT
public:
    explicit WidgetEditionRange(QWidget* parent);

    void setUnity(const QString& unit);
    // Bounds shown with `decimals` decimals (2 unless set), or their own when they have more;
    // with a `currency`, an amount's bound is shown rounded to them (its field keeps it as
    // stored) and one typed with more is refused, the currency named.
    void setDecimals(int decimals, const QString& currency);
    // nextUpper: the next range's upper bound, -1 when the range is the last.
    void setRange(double lower, double upper, double nextUpper);
    // The typed bound is the one shown, or a number above the lower bound and below the next
    // upper bound (with the currency's decimals at most when one was set).
    bool isValidValue() const;
    // What an upper bound must be, the field named: above the lower bound, below the next
    // range's upper bound when there is one.
    QString messageInvalidValue() const;
    // True when the box is hidden or its bound valid; otherwise the refusal is said and the
    // bound editor takes the focus.
    bool checkValue();
    LineEdit* boundEditor() const { return mUpper; }
    QToolButton* deleteButton() const { return mDelete; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onRangeChange();
    void updateBgLineEdit();

signals:
    void rangeChanged(qreal value);
    void requestSuppression();

private:
    // "12.5 Kg", "50 ¥": a bound as the box and its messages show it.
    QString boundText(double bound) const;

    double mLower = 0.0;
    double mNextUpper = -1.0;
    QString mShownUpper;
    int mDecimals = 2;
    QString mCurrency;
    QString mUnity;
    QLabel* mLowerLabel;
    LineEdit* mUpper;
    QToolButton* mDelete;
};

// One delivery price grid with its buttons to add zones and ranges, the box of the selected
// range and the box of the selected zone.
class WidgetDeliveryZoneSetting : public QWidget
{
    Q_OBJECT
public:
    WidgetDeliveryZoneSetting(QWidget* parent, const QString& unity);

    void setUnity(const QString& unit);
    // See WidgetEditionRange::setDecimals: the grid's headers follow too.
    void setDecimals(int decimals, const QString& currency);
    void retrieveProperties(DeliveryRangeSettings* grid);
    // Ends the cell edit in progress, keeping its price; refuses, with a message, a grid that
    // has no price at all (it would offer no delivery anywhere).
    bool validate(DeliveryRangeSettings* grid);
    void saveProperties(DeliveryRangeSettings* grid);

    TableWidgetDeliveryRanges* table() const { return mTable; }
    WidgetEditionRange* rangeBox() const { return mRangeBox; }
    WidgetEditionZone* zoneBox() const { return mZoneBox; }
    QPushButton* addZoneButton() const { return mAddZone; }
    QPushButton* addRangeButton() const { return mAddRange; }

public slots:
    void onSelectionChange();

private:
    TableWidgetDeliveryRanges* mTable;
    WidgetEditionRange* mRangeBox;
    WidgetEditionZone* mZoneBox;
    QPushButton* mAddZone;
    QPushButton* mAddRange;
};
