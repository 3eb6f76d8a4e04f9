#pragma once
// The tile of a characteristic or an attribute group: its name (or a marked "Unlabelled !")
// and the list of its values.

#include "MainIconItem.h"

#include <QList>

class QLabel;

class CaracteristiqueWidgetItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit CaracteristiqueWidgetItem(MainItemDocView* view);

    void load() override;
    // Reads the values of the document.
    bool loadFromDatabase() override;

    QString text() const;
    static QString labelUnlabelledStringValue();

private:
    QLabel* mLabel;
    QList<Document> mValues;
};
