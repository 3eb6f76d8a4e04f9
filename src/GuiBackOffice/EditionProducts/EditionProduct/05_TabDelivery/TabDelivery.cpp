/*
 * Shows the parcel's measures and a tick list of delivery ways, and stores the ticks as links from
 * the product. The measures go through the form's bindings, while the links are handled here. The
 * constructor fills the list once, retrieveProperties() ticks it from the stored links and keeps
 * them as the baseline, and saveProperties() builds new links from the ticks and commits the
 * change from that baseline. If either the ways or the links could not be read, saving does
 * nothing.
 */
#include "TabDelivery.h"
#include "ui_TabDelivery.h"

#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "ModuleDelivery.h"
#include "SystemTables.h"

#include <QPixmap>

namespace {

// The resource image scaled to `size`; the placeholder text goes either way.
void setLabelPixmap(QLabel* label, int size, const QString& resource)
{
    // A resource that cannot be loaded gives a null pixmap, and the label then stays empty.
    const QPixmap pixmap(resource);
    label->clear();
    if (!pixmap.isNull())
        label->setPixmap(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

TabDelivery::TabDelivery(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
    , ui(new Ui_TabDelivery)
{
    ui->setupUi(this);

    if (FormProduct* productForm = form()) {
        productForm->bind(QStringLiteral("dim_width"), ui->edit_width);
        productForm->bind(QStringLiteral("dim_height"), ui->edit_height);
        productForm->bind(QStringLiteral("dim_depth"), ui->edit_depth);
        productForm->bind(QStringLiteral("weight"), ui->edit_weight);
    }
    ui->edit_width->setSuffixe(QStringLiteral("cm"));
    ui->edit_height->setSuffixe(QStringLiteral("cm"));
    ui->edit_depth->setSuffixe(QStringLiteral("cm"));
    ui->edit_weight->setSuffixe(QStringLiteral("Kg"));

    setLabelPixmap(ui->label_icon_box, 96, QStringLiteral(":/edition_products/box_dimension.png"));
    setLabelPixmap(ui->label_icon_weight, 96, QStringLiteral(":/edition_products/weight.png"));

    QList<Document> ways;
    mDeliveryWaysRead = ModuleDelivery::getAllTransporters(activeSqlDatabase(), ways, idLang());
    if (mDeliveryWaysRead) {
        for (Document& way : ways) {
            DocumentModuleProcessor processor;
            const QString key = way.valueString(TableGeneratedCode::F_KEYFILE);
            processor.initializeModule(key);
            processor.initializeModuleFromDoc(&way);
            // The name shown is the localized one, else the module's own name, else the raw key
            // when no module could be made.
            QString text = way.valueString(TableGeneratedCodeLocalized::F_LOC_NAME);
            if (text.isEmpty())
                text = processor.module() ? processor.module()->name() : key;
            auto* item = new QListWidgetItem(text);
            item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(way.sqlId()));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // The tick state is set before the item joins the list, so no itemChanged is emitted
            // for it. addItem() then takes ownership of the item.
            item->setCheckState(Qt::Unchecked);
            ui->listWidget_delivery->addItem(item);
        }
    } else {
        LOG_STREAM(4) << "delivery ways can't be read";
    }
    // The form is the context object of the connection, so the lambda is not called once the form
    // is gone.
    if (FormProduct* productForm = form())
        connect(ui->listWidget_delivery, &ListProductDeliveryWays::modified, productForm,
                [productForm] { productForm->emitModified(); });
}

TabDelivery::~TabDelivery()
{
    delete ui;
}

ListProductDeliveryWays* TabDelivery::listDeliveryWays() const
{
    return ui->listWidget_delivery;
}

QString TabDelivery::titleTab() const
{
    return tr("Delivery settings");
}

bool TabDelivery::computeTabVisibility()
{
    return typeProduct() == FormProduct::TYPE_PRODUCT_STANDARD;
}

void TabDelivery::retrieveProperties()
{
    mDeliveryLinks.clear();
    mDeliveryLinksEdited.clear();
    if (!mDocument)
        return;
    // A product without a sql id has no stored links, so an empty list counts as a successful
    // reading and its first save is allowed.
    if (mDocument->sqlId() < 0) {
        mDeliveryLinksRead = true;
    } else {
        mDeliveryLinksRead = GenericDocumentManager(activeSqlDatabase())
                                 .getRelationsToDoc(mDocument->id(), DocumentInfos::DOCUMENT_GENERATED_CODE, mDeliveryLinks);
        if (!mDeliveryLinksRead) {
            LOG_STREAM(4) << "delivery links of product " << mDocument->sqlId() << " can't be read";
            // Whatever a failed reading left behind is dropped; the false flag keeps
            // saveProperties() from treating the empty list as the truth.
            mDeliveryLinks.clear();
        }
    }
    mDeliveryLinksEdited = mDeliveryLinks;
    QSet<long long> ids;
    for (const RelationRecord& link : qAsConst(mDeliveryLinks))
        ids.insert(link.link_idToDoc(DocumentInfos::DOCUMENT_GENERATED_CODE));
    ui->listWidget_delivery->setCheckedIds(ids);
}

void TabDelivery::saveProperties()
{
    // The links are rebuilt from the checked ways: from a failed read they would all go.
    if (!mDocument || !deliveryWaysRead())
        return;
    GenericDocumentManager manager(activeSqlDatabase());
    QList<RelationRecord> edited;
    const QSet<long long> ids = ui->listWidget_delivery->checkedIds();
    // The links are built afresh for every ticked way. With stored links to 3 and 5 and ticks on 5
    // and 8, the commit below receives {3, 5} as before and {5, 8} as after. The product's sql id
    // must exist by now, which the editor ensures by saving a new product before its pages.
    for (long long id : ids) {
        RelationRecord link(activeSqlDatabase());
        if (link.linkDocToDoc(mDocument->typeDocument(), mDocument->sqlId(), DocumentInfos::DOCUMENT_GENERATED_CODE, id))
            edited.append(link);
        else
            LOG_STREAM(4) << "delivery link to " << id << " can't be built";
    }
    mDeliveryLinksEdited = edited;
    if (!manager.commitChangements(RelationRecordComputation(mDeliveryLinks, mDeliveryLinksEdited))) {
        reportSaveError(tr("The delivery ways of the product could not be saved."));
        return;
    }
    const QList<RelationRecord> before = mDeliveryLinks;
    // A later step of the same save may still fail. The baseline then returns to the previous
    // links, so that the next save is compared with what the database really holds.
    whenSaveRolledBack([this, before] { mDeliveryLinks = before; });
    mDeliveryLinks = mDeliveryLinksEdited;
}
