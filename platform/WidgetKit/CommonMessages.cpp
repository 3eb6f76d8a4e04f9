/*
 * Looks each text up again at every call, so a label asked for after a change of translator comes
 * in the new language.
 */
#include "CommonMessages.h"

#include <QCoreApplication>

QString CommonMessages::labelButtonRemove()
{
    return QCoreApplication::translate("CommonMessages", "Remove");
}

QString CommonMessages::labelButtonOpen()
{
    return QCoreApplication::translate("CommonMessages", "Open");
}

QString CommonMessages::labelButtonModify()
{
    return QCoreApplication::translate("CommonMessages", "Modify");
}

QString CommonMessages::labelCurrency()
{
    return QCoreApplication::translate("CommonMessages", "Currency");
}
