#pragma once
#include "PackDeclaration.h"

#include <QList>

// The server packs declared for one generation, in declaration order. A pack declared twice
// under one name keeps its first declaration (the second is logged and dropped).
class PackagingManager
{
public:
    PackagingManager() = default;

    void addDeclaration(const PackDeclaration& declaration);
    const QList<PackDeclaration>& declarations() const { return mDeclarations; }
    QStringList packNames() const;
    void clear() { mDeclarations.clear(); }

private:
    QList<PackDeclaration> mDeclarations;
};
