/*
 * Edits the text code through the form's binding and the downloadable files through a button that
 * keeps its own list. The button's changes mark the form as modified, and saveProperties() has it
 * write the files.
 */
#include "TabDematResource.h"
#include "ui_TabDematResource.h"

#include "FrameEditOneProduct.h"
#include "ImageResourceButton.h"
#include "TableProduct.h"

// A reference bound to the table's constant, not a copy, so it does not depend on which of the two
// is initialized first.
const QString& TabDematResource::KEY_DEMAT_FILES = TableProduct::KEY_DEMAT_FILES;

TabDematResource::TabDematResource(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
    , ui(new Ui::TabDematResource)
{
    ui->setupUi(this);
    if (FormProduct* formProduct = form())
        formProduct->bind(TableProduct::F_DEMAT_CODE, static_cast<QPlainTextEdit*>(ui->edit_resource_text_code));
    ui->bt_edit_files->setIdMainDocument(product, KEY_DEMAT_FILES, true);
    ui->bt_edit_files->setModeSelection(ImageResourceButton::ModeFiles);
    connect(ui->bt_edit_files, &ImageResourceButton::modified, this, &TabDematResource::onResourcesChange);
}

TabDematResource::~TabDematResource()
{
    delete ui;
}

QString TabDematResource::titleTab() const
{
    return tr("Dematerialized resources");
}

bool TabDematResource::computeTabVisibility()
{
    return mFrameEdit && typeProduct() == FormProduct::TYPE_PRODUCT_DEMATERIALIZED;
}

ImageResourceButton* TabDematResource::filesButton() const
{
    return ui->bt_edit_files;
}

void TabDematResource::saveProperties()
{
    // The editor gives a new product its sql id before calling this. A reported error makes the
    // editor abandon the whole save.
    if (!ui->bt_edit_files->saveFileResources(mDocument))
        reportSaveError(tr("The downloadable files of the product could not all be saved."));
}

void TabDematResource::onResourcesChange()
{
    if (FormProduct* formProduct = form())
        formProduct->emitModified(true);
}
