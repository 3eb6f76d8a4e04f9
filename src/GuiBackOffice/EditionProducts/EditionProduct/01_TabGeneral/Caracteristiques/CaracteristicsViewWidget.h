#pragma once
#include "DocumentCaracteristic.h"
#include "DocumentCaracteristicValue.h"
#include "MoveableIconView.h"

#include <QList>
#include <QMap>

// The lines of a product's characteristics block, with the project's characteristics and
// their values that every line offers.
class CaracteristicsViewWidget : public MoveableIconView
{
    Q_OBJECT
public:
    explicit CaracteristicsViewWidget(QWidget* parent = nullptr);

    // Reads again every characteristic (in the current editing language) and its values.
    void refresh();

    const QList<DocumentCaracteristic>& caracteristics() const { return mCaracteristics; }
    // Null when the id is no characteristic of the project.
    DocumentCaracteristic* caracteristic(long long id) const { return mCaracteristicById.value(id); }
    QList<DocumentCaracteristicValue> caracteristicValues(long long id) const { return mValues.value(id); }

    // Fits the view's height to its lines.
    void adjustHeightToLines();

protected:
    void paintCustomViewport(MoveableIconViewport* viewport) override;

private:
    QList<DocumentCaracteristic> mCaracteristics;
    QMap<long long, DocumentCaracteristic*> mCaracteristicById;
    QMap<long long, QList<DocumentCaracteristicValue>> mValues;
};
