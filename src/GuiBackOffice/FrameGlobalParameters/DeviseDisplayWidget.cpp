/*
 * Shows a currency's name, symbol and ISO code in a framed box. setCodeIso() keeps the code and
 * rebuilds the label, and text() returns that label's content, markup included.
 */
#include "DeviseDisplayWidget.h"

#include "LocaleCatalog.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

DeviseDisplayWidget::DeviseDisplayWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("label_currency"));
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mLabel);
}

void DeviseDisplayWidget::setCodeIso(const QString& code)
{
    mCode = code;
    refresh();
}

QString DeviseDisplayWidget::text() const
{
    return mLabel->text();
}

void DeviseDisplayWidget::refresh()
{
    // ISO 4217 with CLDR's names and symbols; a code they don't know is shown as it is.
    const LocaleCatalog::Currency currency = LocaleCatalog::currency(mCode);
    const QString name = currency.code.isEmpty() ? mCode : currency.name;
    const QString symbol = currency.code.isEmpty() ? mCode : currency.symbol;
    // Each part is escaped before the line break becomes a br tag; escaping afterwards would show
    // the tag as text.
    QString text = name.toHtmlEscaped() + QStringLiteral(" : ") + symbol.toHtmlEscaped() + QLatin1Char('\n') + tr("Iso code")
        + QStringLiteral(" : ") + mCode.toHtmlEscaped();
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    mLabel->setText(text);
}

void DeviseDisplayWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), height()), QColor(QStringLiteral("#eff1f2")));
    painter.setPen(QPen(QColor(QStringLiteral("#d3d8db")), 0));
    // drawRect() with a one-pixel pen reaches one pixel past the width and height, so a 100 by 40
    // widget draws 99 by 39 to keep its right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
