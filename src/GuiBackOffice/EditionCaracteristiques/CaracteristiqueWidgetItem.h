#pragma once
// The tile of a characteristic or an attribute group: an HTML summary of its name (or a marked
// "Unlabelled !"), the kind of its values and the list of them.

#include "AttributeCaracteristicProperties.h"
#include "MainIconItem.h"

#include <QList>

class QLabel;

class CaracteristiqueWidgetItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit CaracteristiqueWidgetItem(MainItemDocView* view);

    void load() override;
    // Reads the values (or the attributes of an attribute group), in position order, with their
    // texts in every language of the project.
    bool loadFromDatabase() override;

    AttributeCaracteristicProperties::TypeValue typeCaracteristic() const;
    QString text() const;
    static QString labelUnlabelledStringValue();
    // "Unlabelled !" in the colour of warnings, as HTML.
    static QString unlabelledMark();
    // The summary of `owner` (a characteristic or an attribute group) and its values, as HTML.
    static QString summary(const Document* owner, const QList<Document>& values);

private:
    QLabel* mLabel;
    QList<Document> mValues;
};
