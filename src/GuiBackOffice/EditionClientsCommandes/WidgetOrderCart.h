#pragma once
// The cart of one order as plain text, one paragraph per cart row: the shipping mode when
// there is one, the description, quantity x price (in the order's currency) and the reference,
// then a line of hyphens. A row stored without reference shows the current reference of its
// product (or of its combination, when the product has one), marked as current: showing
// the cart writes nothing.

#include <QWidget>

class Document;
class QLabel;

class WidgetOrderCart : public QWidget
{
    Q_OBJECT
public:
    WidgetOrderCart(QWidget* parent, Document* order);

    // Rebuilds the text from the database; the text stays as it was when the rows can't be read.
    void updateCartInfos();
    // The text of the order's cart rows (false when they can't be read).
    static bool cartText(const Document* order, QString& text);
    // The reference a cart row stands for today: its product's, replaced by its combination's
    // when the product has one and the combination too; empty when none.
    static QString currentReference(const Document& cartRow);

    QLabel* label() const { return mLabel; }

private:
    Document* mOrder;
    QLabel* mLabel;
};
