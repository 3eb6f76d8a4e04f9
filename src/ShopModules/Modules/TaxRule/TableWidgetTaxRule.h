#pragma once
#include "DeliveryZoneIdentifier.h"

#include <QTableWidget>
#include <QTableWidgetItem>

class EntityRuleTaxSettings;
class RuleTaxItem;

// A cell of the tax rules table: sorts by its text, case aside.
class TableWidgetTaxRuleItem : public QTableWidgetItem
{
public:
    TableWidgetTaxRuleItem() = default;
    bool operator<(const QTableWidgetItem& other) const override;
};

// The rules of one tax rule set, one line per rule: its zone and its rate. Each line keeps its
// whole rule as text in the user role of its first cell; editing, duplicate checks and saving
// read the rule back from it.
class TableWidgetTaxRule : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidgetTaxRule(QWidget* parent = nullptr);

    void initTableWidget();
    void clearAllRows();
    void setShopFiscalZone(const DeliveryZoneIdentifier& zone) { mShopZone = zone; }
    DeliveryZoneIdentifier shopFiscalZone() const { return mShopZone; }
    // The selected row when exactly one is selected, else -1.
    int selectedRow() const;
    void addLine(QTableWidget* table, const RuleTaxItem* rule, bool selectable);
    void refreshLine(int row, const RuleTaxItem* rule);
    // The rule of a line; false when its stored text does not parse.
    bool ruleAt(int row, RuleTaxItem* rule) const;

    void retrieveValues(const EntityRuleTaxSettings* set);
    // Replaces the set's rules with the table's, in the order shown. False, the set unchanged
    // and `error` telling which line, when a line's rule can't be read.
    bool saveValues(EntityRuleTaxSettings* set, QString* error = nullptr) const;

    static QString messageLineUnreadable(int line);

signals:
    void selectionCountChanged(int count);

public slots:
    void addNewElement();
    void removeSelectedElements();
    void editSelectedElements();

    // The names the button box calls.
    void addDocument() { addNewElement(); }
    void removeSelectedDocuments() { removeSelectedElements(); }
    void editSelectedDocuments() { editSelectedElements(); }

private:
    DeliveryZoneIdentifier mShopZone;
};
