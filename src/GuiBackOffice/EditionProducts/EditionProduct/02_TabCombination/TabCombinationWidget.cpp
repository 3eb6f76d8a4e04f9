#include "TabCombinationWidget.h"

#include "AttributesManager.h"
#include "DocumentAttributeGroup.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

TabCombinationWidget::TabCombinationWidget(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
{
    auto* layout = new QVBoxLayout(this);
    mLabelInfo = new QLabel(this);
    mLabelInfo->setWordWrap(true);
    mLabelInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(mLabelInfo);
    layout->addStretch();
    if (mFrameEdit)
        connect(mFrameEdit, &FrameEditOneProduct::quantityActivated, this, &TabCombinationWidget::onQuantityActivate);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &TabCombinationWidget::retrieveProperties);
}

QString TabCombinationWidget::titleTab() const
{
    return tr("Declnaison tab") + QStringLiteral(" (%1)").arg(mCombinations.count());
}

bool TabCombinationWidget::computeTabVisibility()
{
    if (!mFrameEdit || typeProduct() != FormProduct::TYPE_PRODUCT_STANDARD)
        return false;
    return !currentGroupAttributes().isEmpty();
}

QList<qint64> TabCombinationWidget::currentGroupAttributes() const
{
    QList<qint64> ids;
    if (mGroupRelations.isEmpty() || !activeSqlDatabase())
        return ids;
    QList<DocumentAttributeGroup> groups;
    if (!AttributesManager(activeSqlDatabase()).getGroupAttributeDocuments(groups, idLang()))
        return ids;
    QSet<qint64> attached;
    for (const RelationRecord& relation : mGroupRelations)
        attached.insert(relation.link_idToDoc(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP));
    for (const DocumentAttributeGroup& group : qAsConst(groups)) {
        if (attached.contains(group.sqlId()))
            ids.append(group.sqlId());
    }
    return ids;
}

bool TabCombinationWidget::chooseProductAttributeGroups()
{
    QList<DocumentAttributeGroup> groups;
    if (!activeSqlDatabase() || !AttributesManager(activeSqlDatabase()).getGroupAttributeDocuments(groups, idLang()))
        return false;
    if (groups.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), tr("You have to define Attributes groups to create declinaisons !"),
                                 QMessageBox::Ok);
        return false;
    }
    // Choosing the groups comes with the generation of combinations; nothing changes until then.
    return false;
}

void TabCombinationWidget::refreshProductAttributeMap()
{
    refreshInfosDeclinaisons();
}

void TabCombinationWidget::refreshInfosDeclinaisons()
{
    refreshAllLines();
}

void TabCombinationWidget::refreshAllLines()
{
    mLabelInfo->setText(tr("%n declinaison(s)", nullptr, mCombinations.count()));
}

void TabCombinationWidget::onQuantityActivate(bool)
{
    refreshAllLines();
}

void TabCombinationWidget::retrieveProperties()
{
    mCombinations.clear();
    mStoredGroupRelations.clear();
    const Document* product = document();
    if (product && product->sqlId() >= 0 && activeSqlDatabase()) {
        GenericDocumentManager manager(activeSqlDatabase());
        if (!manager.getRelationsToDoc(product->id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mStoredGroupRelations))
            LOG_STREAM(2) << "getRelationsToDoc attribute groups";
        if (!manager.getDocsRelyToDoc(product->id(), MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, mCombinations, idLang()))
            LOG_STREAM(2) << "getDocsRelyToDoc declinaisons";
    }
    mGroupRelations = mStoredGroupRelations;
    refreshAllLines();
    emit declinaisonChanged();
}

void TabCombinationWidget::saveProperties()
{
    // The combinations themselves are kept as stored; only a changed set of groups is written.
    const RelationRecordComputation computation(mStoredGroupRelations, mGroupRelations);
    if (computation.isEmpty() || !activeSqlDatabase())
        return;
    if (!GenericDocumentManager(activeSqlDatabase()).commitChangements(computation)) {
        reportSaveError(tr("The attribute groups of the product could not be saved."));
        return;
    }
    const QList<RelationRecord> before = mStoredGroupRelations;
    whenSaveRolledBack([this, before] { mStoredGroupRelations = before; });
    mStoredGroupRelations = mGroupRelations;
}
