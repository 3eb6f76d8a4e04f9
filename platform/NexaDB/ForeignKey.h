#pragma once
#include <QString>
// Options of a foreign key, or-ed together: ForeignKey::ON_DELETE(CASCADE) | ON_UPDATE(...).
class ForeignKey
{
public:
    enum FKeyOption { NO_ACTION = 0, RESTRICT = 1, SET_NULL = 2, CASCADE = 3 };

    static int ON_DELETE(FKeyOption option) { return int(option); }
    static int ON_UPDATE(FKeyOption option) { return int(option) << 4; }
    static FKeyOption onDelete(int options) { return FKeyOption(options & 0xf); }
    static FKeyOption onUpdate(int options) { return FKeyOption((options >> 4) & 0xf); }
    // "ON DELETE SET NULL ON UPDATE CASCADE"; empty for no option.
    static QString sqlClause(int options);
};
