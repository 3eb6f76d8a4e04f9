#pragma once
#include "InfoCombinationAttributes.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVariant>

#include <functional>
#include <memory>

class AttrCombination;
class Button;
class Document;
class FormDeclinaison;
class FormField;
class FrameEditOneProduct;
class TableWidgetCellPixmap;

// One column of the combinations table: where a cell's value comes from (a form field, a
// document field, an SQL request whose "%id%" is the combination's id, or the attributes) and
// how it becomes the text shown and the value sorted on.
struct TableColumnDef
{
    using ValueFunction = std::function<QVariant(const QVariant&)>;

    FormField* field = nullptr;
    QString fieldName;
    QString title;
    QString sqlRequest;
    QString specialId;
    ValueFunction displayFunction;
    ValueFunction sortFunction;
    // The cell's tooltip (empty: none).
    std::function<QString(const QVariant&)> toolTipFunction;
};

// A cell of the combinations table, ordered by its sort value (Qt::UserRole + 4): as numbers
// when that value is an int or a double, otherwise as text.
class DeclinaisonWidgetItem : public QTableWidgetItem
{
public:
    DeclinaisonWidgetItem() : QTableWidgetItem(QTableWidgetItem::Type) {}
    bool operator<(const QTableWidgetItem& other) const override;
};

// The combinations of a product, one row each: image, attributes, price impact and stock.
// A row is known by the combination's signature key (Qt::UserRole of column 0), never by its
// position, since the user sorts the table.
class TableCombinationWidget : public QTableWidget
{
    Q_OBJECT
public:
    static const QString SPECIAL_ID_ATTRIBUTES;
    static constexpr int ROLE_KEY = Qt::UserRole;
    static constexpr int ROLE_IMAGE_PATH = Qt::UserRole + 1;
    static constexpr int ROLE_IMAGE_COUNT = Qt::UserRole + 2;
    static constexpr int ROLE_DEFAULT = Qt::UserRole + 3;
    static constexpr int ROLE_SORT = Qt::UserRole + 4;
    static constexpr int ROLE_ATTRIBUTES = Qt::UserRole + 5;

    TableCombinationWidget(QWidget* parent, FrameEditOneProduct* frame, FormDeclinaison* form);

    // Keeps the attached groups, reloads the display cache in the edition language and
    // rebuilds the columns; the table is left without rows.
    void refresh(const QList<qint64>& idsGroups);
    void initTableWidget();
    // Appends a row for the combination; returns its index.
    int addLine(QTableWidget* table, const AttrCombination& combination);
    // Runs each column's request once for the combinations of these ids (-1: not stored, left
    // out), so that refreshing their lines reads none row by row; forgetRequestValues() lets
    // the results go.
    void readRequestValues(const QVector<qint64>& combinationIds);
    void forgetRequestValues() { mReadRequestValues.clear(); }
    // Stock values already known, by combination id, taken as if readRequestValues() had read
    // them (until forgetRequestValues()).
    void setStockValues(const QHash<qint64, QVariant>& stocks);
    void refreshLine(QTableWidget* table, int row, const AttrCombination& combination);
    void removeRow(int row);

    QString keyDeclinaison(int row) const;
    // -1 when no row has the key.
    int findRow(const QString& key) const;
    QStringList selectedCombinationKeys() const;
    QStringList allCombinationKeys() const;

    Button* add_new_combination() const { return mButtonAdd; }
    // Shows the add button exactly when there is no row.
    void updateButtonAdd();
    qint64 idLang() const;
    // The attribute and group display cache of the table.
    const InfoCombinationAttributes& infos() const { return mInfos; }

    // The column texts and sort values (public for the tests).
    static QVariant priceText(const QVariant& value);
    // An impact stored with more decimals than the currency, as stored; empty otherwise.
    static QString priceToolTip(const QVariant& value);
    static QVariant priceNumber(const QVariant& value);
    static QVariant stockText(const Document* product, const QVariant& value);
    static QVariant stockNumber(const QVariant& value);

signals:
    void selectionChanged(int count);

public slots:
    void onSelectedChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString stockRequest() const;
    // Writes every cell of a row (items: columns 0 to N) from the combination.
    void fillItems(const QList<QTableWidgetItem*>& items, TableWidgetCellPixmap* pixmapCell,
                   const AttrCombination& combination);
    QVariant requestValue(const QString& request, const AttrCombination& combination) const;

    // The column requests prepared once ("%id%" bound), by request, with their connection.
    struct PreparedRequest
    {
        QString connection;
        std::shared_ptr<QSqlQuery> query;
        int idCount = 0;
    };
    mutable QHash<QString, PreparedRequest> mPreparedRequests;
    // The column requests' results read at once for the lines being refreshed (see
    // readRequestValues), by request, by combination id.
    QHash<QString, QHash<qint64, QVariant>> mReadRequestValues;
    InfoCombinationAttributes mInfos;
    // The attribute cells' text and serialized infos by combination signature, as mInfos
    // gives them.
    struct AttributeCell
    {
        QString text;
        QString infos;
    };
    QHash<QString, AttributeCell> mAttributeCells;
    QList<qint64> mIdsGroups;
    QList<TableColumnDef> mColumns;
    Document* mDocumentProduct = nullptr;
    Button* mButtonAdd = nullptr;
    FormDeclinaison* mForm = nullptr;
    FrameEditOneProduct* mFrameEditProduct = nullptr;
};
