/*
 * Turns the stored cart rows of one order into a block of plain text held by a single word-wrapped
 * label. The constructor only builds the empty label, so nothing shows until updateCartInfos() has
 * cartText() read the rows; for a row stored without a reference, currentReference() looks one up.
 * The order is kept as a pointer, not copied, so it must stay alive as long as updateCartInfos()
 * may be called.
 */
#include "WidgetOrderCart.h"

#include "CurrencyUtils.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "GenericDocumentManager.h"
#include "MarketDatabaseModel.h"
#include "TableOrder.h"
#include "TableOrderCartRow.h"
#include "TableProduct.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetOrderCart::WidgetOrderCart(QWidget* parent, Document* order) : QWidget(parent), mOrder(order)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mLabel = new QLabel(this);
    // Descriptions and shipping labels come from the shop: plain text.
    mLabel->setTextFormat(Qt::PlainText);
    mLabel->setWordWrap(true);
    layout->addWidget(mLabel);
}

void WidgetOrderCart::updateCartInfos()
{
    // The text is built in a local string, so a failed read can't touch what the label already
    // shows.
    QString text;
    if (cartText(mOrder, text))
        mLabel->setText(text);
}

QString WidgetOrderCart::currentReference(const Document& cartRow)
{
    const LocalSqlDatabase* database = cartRow.activeSqlDatabase();
    QString reference;
    const long long productId = cartRow.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT);
    DocumentProduct product(database, -1);
    if (productId > 0 && product.load(productId))
        reference = product.valueString(TableProduct::F_REFERENCE);
    const long long combinationId = cartRow.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON);
    DocumentDeclinaison combination(database, -1);
    // The combination counts only once the product has given a reference: product "A1" with
    // combination "A1-R" answers "A1-R", but a product without reference answers an empty string
    // even if the combination has one.
    if (combinationId > 0 && !reference.isEmpty() && combination.load(combinationId)) {
        const QString own = combination.valueString(TableProduct::F_REFERENCE);
        if (!own.isEmpty())
            reference = own;
    }
    return reference;
}

bool WidgetOrderCart::cartText(const Document* order, QString& text)
{
    if (!order)
        return false;
    const QString currency = order->valueString(TableOrder::F_CURRENCY);
    QList<Document> rows;
    GenericDocumentManager manager(order->activeSqlDatabase());
    // The caller's string is cleared only after this read succeeds, so on failure it keeps its
    // content. An order with no rows succeeds and gives an empty text.
    if (!manager.getDocsRelyToDoc(order->id(), MarketDatabaseModel::DOCUMENT_ORDER_CART_ROW, rows, -1))
        return false;
    text.clear();
    for (const Document& row : qAsConst(rows)) {
        const QString shipping = row.valueString(TableOrderCartRow::F_SHIPPING_LABEL);
        const QString reference = row.valueString(TableOrderCartRow::F_REFERENCE);
        if (!shipping.isEmpty())
            text += tr("Shipping mode : ") + shipping + QLatin1Char('\n');
        text += row.valueString(TableOrderCartRow::F_DESCRIPTION) + QLatin1Char('\n');
        // The price printed is the row's stored price, not multiplied by the quantity: quantity 2
        // at 12.5 gives "2 x " and then 12.5 formatted.
        text += QString::number(row.intValue(TableOrderCartRow::F_QUANTITY, 1)) + QStringLiteral(" x ")
            + CurrencyUtils::formatPrice(row.value(TableOrderCartRow::F_PRICE).toDouble(), currency) + QLatin1Char('\n');
        if (!reference.isEmpty()) {
            text += tr("Ref : ") + reference + QLatin1Char('\n');
        } else {
            const QString current = currentReference(row);
            if (!current.isEmpty())
                text += tr("Current ref : ") + current + QLatin1Char('\n');
        }
        text += QStringLiteral("-----------\n");
    }
    return true;
}
