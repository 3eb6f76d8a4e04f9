/*
 * Holds one window's geometry as a byte array, which sync() passes to the serialization context
 * under the name "geometry".
 */
#include "UserCustomPropertyDialog.h"

#include <QWidget>

UserCustomPropertyDialog::UserCustomPropertyDialog()
    : Serializable(true)
{
}

UserCustomPropertyDialog::~UserCustomPropertyDialog() = default;

void UserCustomPropertyDialog::sync()
{
    SContext::syncMember<QByteArray>(context(), QStringLiteral("geometry"), mGeometry);
}

void UserCustomPropertyDialog::copy(const Serializable* other)
{
    // A null pointer, an object of another type or this object itself leaves everything unchanged.
    const auto* source = dynamic_cast<const UserCustomPropertyDialog*>(other);
    if (!source || source == this)
        return;
    Serializable::operator=(*source);
    mGeometry = source->mGeometry;
    clearSmartListParent();
}

void UserCustomPropertyDialog::restoreGeometry(QWidget* widget)
{
    if (widget && !mGeometry.isEmpty())
        widget->restoreGeometry(mGeometry);
}

void UserCustomPropertyDialog::saveGeometry(QWidget* widget)
{
    // Without a widget the geometry kept before remains.
    if (widget)
        mGeometry = widget->saveGeometry();
}
