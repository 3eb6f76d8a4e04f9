#pragma once
// What every list frame's kept settings share (the products frame's, the orders and customers
// frame's): the name of the frame's settings class in the stored form, and the header state
// (column order and widths) of its lists. Each frame's settings add their own members.

#include "UserCustomPropertyDialog.h"

class QTableView;

class UserCustomSettingsListFrame : public UserCustomPropertyDialog
{
public:
    // `name`: the class name the stored form carries (a literal, kept).
    explicit UserCustomSettingsListFrame(const char* name);
    ~UserCustomSettingsListFrame() override;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    const char* classNameLowLevel() const override;

    // The widest a column may be, by fitting, by the merchant or by a kept state: a long text
    // never takes the whole list.
    static const int MAX_COLUMN_WIDTH = 480;
    static void capColumnWidths(QTableView* table);

    // One table's horizontal header state; nothing for a null table or header.
    static void restoreHeaderGeometry(QTableView* table, const QByteArray& state);
    static void saveHeaderGeometry(QTableView* table, QByteArray& state);

private:
    const char* mName;
};
