/*
 * Keeps the list of characteristic lines of one product and converts between those lines and a
 * list of records. Loading rebuilds the lines from the records, and saving collects the documents
 * the lines own, in their displayed order. Changes in a line or in the view are passed on through
 * modified(), so the owner has one signal to follow. The view's characteristics must be read
 * before lines are shown, since each line fills its combos from them.
 */
#include "CaracteristicsProductWidget.h"

#include "Button.h"
#include "CaracteristicLineWidget.h"
#include "CaracteristicsViewWidget.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "NetSqlTable.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

CaracteristicsProductWidget::CaracteristicsProductWidget(QWidget* parent)
    : QWidget(parent)
{
    if (LocalDatabaseGuiThread::instance())
        mDatabase = LocalDatabaseGuiThread::instance()->activeDatabase();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* layoutButtons = new QHBoxLayout;
    layoutButtons->setContentsMargins(0, 0, 0, 0);
    mButtonAdd = new Button(tr("Add product caracteristic"), this);
    layoutButtons->addWidget(mButtonAdd);
    layoutButtons->addStretch();
    layout->addLayout(layoutButtons);
    mView = new CaracteristicsViewWidget(this);
    layout->addWidget(mView);
    connect(mButtonAdd, &QAbstractButton::clicked, this, &CaracteristicsProductWidget::onNewLine);
    connect(mView, &MoveableIconView::modified, this, &CaracteristicsProductWidget::modified);
}

void CaracteristicsProductWidget::initDocument(Document* product)
{
    mProduct = product;
}

// Follows the order of the view's items, which saveDocuments() turns into the stored positions.
QList<CaracteristicLineWidget*> CaracteristicsProductWidget::lines() const
{
    QList<CaracteristicLineWidget*> lines;
    for (MoveableIconItem* item : mView->items()) {
        if (auto* line = qobject_cast<CaracteristicLineWidget*>(item))
            lines.append(line);
    }
    return lines;
}

// Only creates the line and connects it; the caller still has to fill it, add it to the view and
// refresh it.
CaracteristicLineWidget* CaracteristicsProductWidget::appendLine()
{
    auto* line = new CaracteristicLineWidget(mView, mDatabase, mIdLang);
    connect(line, &CaracteristicLineWidget::modified, this, &CaracteristicsProductWidget::modified);
    return line;
}

// The view's lists and mIdLang are renewed first, because the new lines are built with that
// language and fill their combos from those lists.
int CaracteristicsProductWidget::retrieveDocuments(QList<Document>& docs)
{
    mView->refresh();
    mIdLang = GlobalNexaDBEventDispatcher::currentIdLang();
    mView->clear();
    for (const Document& document : qAsConst(docs)) {
        CaracteristicLineWidget* line = appendLine();
        // Copied before refresh(), which shows whatever the line's document holds.
        line->document().copyDoc(document);
        mView->addItem(line);
        line->refresh();
    }
    mView->adjustHeightToLines();
    return mView->count();
}

// The documents are copied out first because retrieveDocuments() clears the lines that own them.
// Only the language of each copy changes, so keys and typed values are carried over.
void CaracteristicsProductWidget::refreshLangs()
{
    const long long language = GlobalNexaDBEventDispatcher::currentIdLang();
    QList<Document> docs;
    for (CaracteristicLineWidget* line : lines()) {
        Document document;
        document.copyDoc(line->document());
        document.setIdLang(language);
        docs.append(document);
    }
    retrieveDocuments(docs);
}

void CaracteristicsProductWidget::onNewLine()
{
    if (mView->caracteristics().isEmpty())
        return;
    CaracteristicLineWidget* line = appendLine();
    mView->addItem(line);
    line->refresh();
    mView->adjustHeightToLines();
}

// Stops at the first faulty line. The duplicate check uses the characteristic shown in the combo,
// which is a real id once the line itself has passed.
bool CaracteristicsProductWidget::validate()
{
    QSet<long long> seen;
    for (CaracteristicLineWidget* line : lines()) {
        if (!line->validate()) {
            // The view has no vertical scroll bar of its own, so the nearest scroll area around
            // the block has to bring the line into sight.
            for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
                if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
                    scroll->ensureWidgetVisible(line, 50, 50);
                    break;
                }
            }
            return false;
        }
        // A product may carry several values of one text or colour characteristic.
        const AttributeCaracteristicProperties::TypeValue type = line->typeCaracteristic();
        if (type == AttributeCaracteristicProperties::TYPE_TEXTE_VALUE
            || type == AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE)
            continue;
        // Two lines with numeric characteristic 7 fail on the second one, which gets the focus.
        if (seen.contains(line->idCaracteristic())) {
            MessageBoxDravo::warning(this, QString(), tr("You have several identical caracteristics !"), QMessageBox::Ok);
            line->setFocusOnComboCaracteristic();
            return false;
        }
        seen.insert(line->idCaracteristic());
    }
    return true;
}

// Positions are renumbered from 0 without gaps, so three lines get 0, 1 and 2 whatever they had
// before. Without a product the key is -1 and the records are still returned: the caller must
// check the product's id before writing them.
void CaracteristicsProductWidget::saveDocuments(QList<Document>& docs)
{
    docs.clear();
    const long long productId = mProduct ? mProduct->sqlId() : -1;
    const QList<CaracteristicLineWidget*> all = lines();
    for (int i = 0; i < all.count(); ++i) {
        DocumentProductCaracteristic& document = all.at(i)->document();
        document.setValue(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, i);
        document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, productId);
        if (productId < 1)
            LOG_STREAM(4) << "CaracteristicsProductWidget (mDoc_product.sqlId()==0)";
        docs.append(document);
    }
}
