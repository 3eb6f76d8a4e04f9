#pragma once
#include "PromotionRule.h"

#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

class ModulePromotionSerializableSettings;

// A cell of the promotion rules table: its row sorts in the order of the rules in the PHP
// file (ModulePromotionSerializable's comparators on the rules of the rows).
class TablePromoRulesWidgetItem : public QTableWidgetItem
{
public:
    explicit TablePromoRulesWidgetItem(PromotionRule::TypePromoRule type);
    bool operator<(const QTableWidgetItem& other) const override;

private:
    PromotionRule::TypePromoRule mType;
};

// The rules of one kind (cart or catalogue) on the promotions page, one row per rule with its
// description, discount and validity; a row whose interval is not valid is tinted. Each row
// keeps its whole rule as text in the user role of its first cell. Rows stand in the order of
// the PHP file. Adding, editing and removing go through the rule dialogs and announce
// modified(); the page then saves the rows with saveDatas().
class TablePromoRulesWidget : public QTableWidget
{
    Q_OBJECT
public:
    TablePromoRulesWidget(QWidget* parent, PromotionRule::TypePromoRule type);

    PromotionRule::TypePromoRule typeRule() const { return mType; }
    void initTableWidget();
    void clearAllRows();
    // Fills the table from the settings' rules of the table's kind (announces nothing).
    void retrieveDatas(const ModulePromotionSerializableSettings* settings);
    void addLine(QTableWidget* table, const PromotionRule* rule, bool enabled);
    void refreshLine(int row, const PromotionRule* rule);
    void refreshBgItem(QTableWidgetItem* item, const PromotionRule* rule);
    void sortRules();
    // The selected row when exactly one is selected, else -1.
    int selectedRow() const;
    // Replaces the settings' rules of the table's kind with the rows' rules, in the order
    // shown. False, the settings unchanged and `error` telling which line, when a row's rule
    // can't be read.
    bool saveDatas(ModulePromotionSerializableSettings* settings, QString* error = nullptr) const;

    // A new rule of the table's kind read from a row's text; null when it can't be read.
    PromotionRule* ruleAt(int row) const;
    // The promo codes of the rows, the row `exceptRow` left out.
    QStringList promoCodes(int exceptRow = -1) const;

    static QString messageLineUnreadable(int line);

signals:
    void modified();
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
    // Runs the dialog of the table's kind on `rule`; true when it was accepted.
    bool runDialog(PromotionRule* rule, bool newRule, int row);
    PromotionRule* newRule() const;

    PromotionRule::TypePromoRule mType;
};
