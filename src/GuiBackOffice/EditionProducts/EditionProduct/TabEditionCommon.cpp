/*
 * Gives an editor page its route back to the owning editor. The constructor casts the parent once,
 * and the form, product type, tab title and error reports all go through that pointer. Without an
 * editor parent these calls return a fallback or do nothing.
 */
#include "TabEditionCommon.h"

#include "Document.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "TransactionSqlToken.h"

#include <QTabWidget>

TabEditionCommon::TabEditionCommon(QWidget* parent, Document* product)
    : QWidget(parent)
    , mFrameEdit(qobject_cast<FrameEditOneProduct*>(parent))
    , mDocument(product)
{
}

TabEditionCommon::~TabEditionCommon() = default;

const LocalSqlDatabase* TabEditionCommon::activeSqlDatabase() const
{
    return mDocument ? mDocument->activeSqlDatabase() : nullptr;
}

FormProduct::TypeProduct TabEditionCommon::typeProduct() const
{
    // Debug builds stop here when there is no editor; with asserts disabled the page is treated as
    // a standard product.
    Q_ASSERT(mFrameEdit);
    return mFrameEdit ? mFrameEdit->typeProduct() : FormProduct::TYPE_PRODUCT_STANDARD;
}

qlonglong TabEditionCommon::idLang() const
{
    return GlobalNexaDBEventDispatcher::instance()->currentIdLang();
}

FormProduct* TabEditionCommon::form() const
{
    return mFrameEdit ? mFrameEdit->form() : nullptr;
}

bool TabEditionCommon::shownProductPrice(const FormProduct* form, double* price)
{
    const Document* product = form ? form->document() : nullptr;
    if (!product)
        return false;
    if (!form->isBound(FormProduct::F_PRICE)) {
        *price = product->value(FormProduct::F_PRICE).toDouble();
        return true;
    }
    // When the text cannot be read as a number, *price keeps the caller's value, so test the
    // result before using it.
    bool ok = false;
    const QVariant value = form->widgetValue(FormProduct::F_PRICE, &ok);
    if (ok)
        *price = value.toDouble();
    return ok;
}

void TabEditionCommon::updateTabTitle()
{
    if (!mFrameEdit || !mFrameEdit->tabWidget())
        return;
    const int index = mFrameEdit->tabWidget()->indexOf(this);
    if (index >= 0)
        mFrameEdit->tabWidget()->setTabText(index, titleTab());
}

void TabEditionCommon::reportSaveError(const QString& message)
{
    if (mFrameEdit)
        mFrameEdit->reportSaveError(message);
}

void TabEditionCommon::whenSaveRolledBack(std::function<void()> restore)
{
    // The callback runs after this call has returned, so it must hold old values by copy, not
    // references to locals.
    TransactionSqlToken::whenFinished(activeSqlDatabase(), this, nullptr, std::move(restore));
}
