#pragma once
#include "RelationRecord.h"
#include "TabEditionCommon.h"

#include <QList>

class ListProductDeliveryWays;
class Ui_TabDelivery;

// The delivery page of the product editor (standard products only): the parcel's dimensions
// and weight, and the delivery ways by which the product may be shipped, kept as links
// between the product and the delivery-way records.
class TabDelivery : public TabEditionCommon
{
    Q_OBJECT
public:
    TabDelivery(QWidget* parent, Document* product);
    ~TabDelivery() override;

    void retrieveProperties() override;
    void saveProperties() override;
    QString titleTab() const override;
    bool computeTabVisibility() override;

    ListProductDeliveryWays* listDeliveryWays() const;
    // Whether the delivery ways and the product's links could be read; when not, the page
    // leaves the product's links as they are.
    bool deliveryWaysRead() const { return mDeliveryWaysRead && mDeliveryLinksRead; }

private:
    Ui_TabDelivery* ui;
    QList<RelationRecord> mDeliveryLinks;
    QList<RelationRecord> mDeliveryLinksEdited;
    bool mDeliveryWaysRead = false;
    bool mDeliveryLinksRead = false;
};
