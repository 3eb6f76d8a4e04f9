/*
 * Holds the list of characteristic lines of a product and the catalogue they choose from.
 * retrieveDocuments() sets the language, reloads the catalogue, then builds one line per record;
 * each line edits its own copy, and saveDocuments() collects those copies. Changes in any line,
 * and removals, surface through modified(). The lines call back into this block for
 * characteristics and values, so the catalogue has to be in place before a line is refreshed.
 */
#include "CaracteristicsProductWidget.h"

#include "CaracteristicLineWidget.h"
#include "CaracteristiquesManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    mButtonAdd = new QPushButton(tr("Add product caracteristic"), this);
    connect(mButtonAdd, &QPushButton::clicked, this, &CaracteristicsProductWidget::onNewLine);
    layoutButtons->addWidget(mButtonAdd);
    layoutButtons->addStretch();
    layout->addLayout(layoutButtons);
    mLabelEmpty = new QLabel(tr("No available caracteristics !"), this);
    mLabelEmpty->hide();
    layout->addWidget(mLabelEmpty);
    mLayoutLines = new QVBoxLayout;
    mLayoutLines->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(mLayoutLines);
}

void CaracteristicsProductWidget::initDocument(Document* product)
{
    mProduct = product;
}

// The pointer refers to an element of mCaracteristics and is valid only until the next
// refreshCatalogue(). Null for an unknown id, including the -1 of a line without a choice.
const Document* CaracteristicsProductWidget::caracteristic(long long id) const
{
    for (const Document& caract : mCaracteristics) {
        if (caract.sqlId() == id)
            return &caract;
    }
    return nullptr;
}

void CaracteristicsProductWidget::refreshCatalogue()
{
    mCaracteristics.clear();
    mValues.clear();
    if (mDatabase) {
        CaracteristiquesManager manager(mDatabase);
        manager.getGroupDocuments(mCaracteristics, mIdLang);
        for (const Document& caract : qAsConst(mCaracteristics)) {
            // A fresh list for each characteristic, because getChildrenDocuments() appends to what
            // it receives. When the read fails no entry is stored, and caracteristicValues() then
            // returns an empty list.
            QList<Document> values;
            if (manager.getChildrenDocuments(caract, values))
                mValues.insert(caract.sqlId(), values);
        }
    }
    mLabelEmpty->setVisible(mCaracteristics.isEmpty());
}

CaracteristicLineWidget* CaracteristicsProductWidget::appendLine()
{
    auto* line = new CaracteristicLineWidget(this, mDatabase, mIdLang);
    connect(line, &CaracteristicLineWidget::modified, this, &CaracteristicsProductWidget::modified);
    connect(line, &CaracteristicLineWidget::requestRemove, this, &CaracteristicsProductWidget::onRemoveLine);
    mLayoutLines->addWidget(line);
    mLines.append(line);
    return line;
}

int CaracteristicsProductWidget::retrieveDocuments(QList<Document>& documents)
{
    // The language comes first: both the catalogue and the new lines are created with it.
    mIdLang = GlobalNexaDBEventDispatcher::currentIdLang();
    refreshCatalogue();
    qDeleteAll(mLines);
    mLines.clear();
    for (const Document& document : qAsConst(documents)) {
        CaracteristicLineWidget* line = appendLine();
        // The record is copied in before refresh(), which only displays what the document already
        // holds.
        line->document().copyDoc(document);
        line->refresh();
    }
    return mLines.count();
}

void CaracteristicsProductWidget::onNewLine()
{
    if (mCaracteristics.isEmpty())
        return;
    appendLine()->refresh();
}

void CaracteristicsProductWidget::onRemoveLine(CaracteristicLineWidget* line)
{
    // A line no longer in the list is ignored, so a repeated request neither deletes twice nor
    // emits modified() again.
    if (!mLines.removeOne(line))
        return;
    // The request comes from the line's own button, whose click is still being handled, so
    // deletion waits for the event loop. The line has already left mLines and is no longer
    // validated or saved.
    line->deleteLater();
    emit modified();
}

// Stops at the first faulty line, in display order. For the types that must be unique, `seen`
// gathers the characteristic ids met so far: with two lines on numeric characteristic 7, the first
// is recorded and the second refused.
bool CaracteristicsProductWidget::validate()
{
    QSet<long long> seen;
    for (CaracteristicLineWidget* line : qAsConst(mLines)) {
        if (!line->validate()) {
            // The block does not know where it is embedded, so it climbs its parents to the
            // nearest scroll area, if there is one, and brings the refused line into view.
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
        if (seen.contains(line->idCaracteristic())) {
            MessageBoxDravo::warning(this, QString(), tr("You have several identical caracteristics !"), QMessageBox::Ok);
            line->setFocusOnComboCaracteristic();
            return false;
        }
        seen.insert(line->idCaracteristic());
    }
    return true;
}

void CaracteristicsProductWidget::saveDocuments(QList<Document>& documents)
{
    documents.clear();
    // The product needs its database id before this call, as that id is written into each record
    // as its product key.
    const long long productId = mProduct ? mProduct->sqlId() : -1;
    if (productId < 1)
        LOG_STREAM(4) << "CaracteristicsProductWidget (mDoc_product.sqlId()==0)";
    for (int i = 0; i < mLines.count(); ++i) {
        Document& document = mLines.at(i)->document();
        // Positions are renumbered from 0 at each save: when the middle one of three lines is
        // removed, the other two get 0 and 1.
        document.setPosition(i);
        document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, productId);
        documents.append(document);
    }
}
