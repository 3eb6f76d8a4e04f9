/*
 * Binds the meta title, the meta description and the rewritten URL to the editor's form, which
 * then loads and saves them; the page only sets up its widgets.
 */
#include "TabSEO.h"
#include "ui_TabSEO.h"

#include "TextEditorCMS.h"
#include "UrlSlug.h"

TabSEO::TabSEO(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
    , ui(new Ui::TabSEO)
{
    ui->setupUi(this);
    ui->label_seo_description->clear();
    // A meta description is plain text: the shop writes it into the page's head.
    ui->edit_meta_description->setPlainTextOnly(true);
    if (FormProduct* formProduct = form()) {
        formProduct->bind(FormProduct::F_META_TITLE, ui->edit_meta_title, ui->groupBox_meta_title);
        // The cast selects the bindable interface of the text editor for the call to bind().
        formProduct->bind(FormProduct::F_META_DESCRIPTION, static_cast<FormWidgetBindable*>(ui->edit_meta_description),
                          ui->groupBox_meta_description);
        formProduct->bind(FormProduct::F_URL_REWRITING, ui->edit_utl_rewriting, ui->groupBox_rewriting);
    }
    UrlSlug::followTyping(ui->edit_utl_rewriting);
    ui->edit_meta_description->setFixedHeight(130);
    QSizePolicy policy = ui->groupBox_meta_description->sizePolicy();
    // Maximum lets the box shrink but not grow past its size hint, so spare height does not
    // stretch it around the fixed-height editor.
    policy.setVerticalPolicy(QSizePolicy::Maximum);
    ui->groupBox_meta_description->setSizePolicy(policy);
}

TabSEO::~TabSEO()
{
    delete ui;
}
