#pragma once
#include <QTableWidget>

class CountryDeliverySelection;
class CountrySetItem;

// The selectable delivery countries, one zone per row; rows change only through the zone
// editor. Each row keeps its CountrySetItem as text in the user role of its first cell.
class TableSelectableCountriesWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableSelectableCountriesWidget(QWidget* parent);

    void clearAllRows();
    // One row per entry, in order.
    void retrieveDatas(const CountryDeliverySelection* selection);
    // Replaces the entries with the rows, as shown.
    void saveDatas(CountryDeliverySelection* selection) const;

    static void addLine(QTableWidget* table, const CountrySetItem* item, bool editable);
    static void refreshLine(QTableWidget* table, int row, const CountrySetItem* item);
    void refreshLine(int row, const CountrySetItem* item) { refreshLine(this, row, item); }
    // The selected row, or -1.
    int selectedRow() const;

public slots:
    void addNewElement();
    void removeSelectedElements();
    void editSelectedElements();

signals:
    // After every accepted addition, removal or edit.
    void modified();
    // The number of selected rows (the button box follows it).
    void selectionCountChanged(int count);

private slots:
    // What the button box calls (ViewButtonBox roles).
    void addDocument() { addNewElement(); }
    void removeSelectedDocuments() { removeSelectedElements(); }
    void editSelectedDocuments() { editSelectedElements(); }

private:
    void initTableWidget();
};
