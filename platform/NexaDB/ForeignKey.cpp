/*
 * Unpacks the delete and update halves of a key's option value and joins the SQL words of those
 * that are set.
 */
#include "ForeignKey.h"

#include <QStringList>

namespace {

QString actionText(ForeignKey::FKeyOption option)
{
    switch (option) {
    case ForeignKey::RESTRICT:
        return QStringLiteral("RESTRICT");
    case ForeignKey::SET_NULL:
        return QStringLiteral("SET NULL");
    case ForeignKey::CASCADE:
        return QStringLiteral("CASCADE");
    case ForeignKey::NO_ACTION:
        break;
    }
    return QString();
}

} // namespace

QString ForeignKey::sqlClause(int options)
{
    QStringList parts;
    // CASCADE on delete with RESTRICT on update arrives as 3 | (1 << 4) = 19; a half that is 0
    // gives an empty text and no clause.
    const QString onDel = actionText(onDelete(options));
    if (!onDel.isEmpty())
        parts << QStringLiteral("ON DELETE ") + onDel;
    const QString onUpd = actionText(onUpdate(options));
    if (!onUpd.isEmpty())
        parts << QStringLiteral("ON UPDATE ") + onUpd;
    return parts.join(QLatin1Char(' '));
}
