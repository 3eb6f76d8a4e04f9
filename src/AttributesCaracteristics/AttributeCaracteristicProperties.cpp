#include "AttributeCaracteristicProperties.h"

#include "Document.h"
#include "LogUtils.h"
#include "TableCommonProductProperty.h"

AttributeCaracteristicProperties::TypeValue AttributeCaracteristicProperties::typeValueCaracteristique(const Document* doc)
{
    if (!doc) {
        LOG_STREAM(4) << "doc_caract==0";
        return TYPE_TEXTE_VALUE;
    }
    bool ok = false;
    const int value = doc->value(TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt(&ok);
    return ok ? TypeValue(value) : TYPE_TEXTE_VALUE;
}
