#pragma once
#include "BaseConstantPhpClass.h"

// The base of the shop's generated PHP classes of constants (taxes, world zones, modules,
// global constants, product properties, precompiled requests, table definitions). Every one
// lives in the constants folder, "app/Front/market_constants/" (namespace
// App\Front\market_constants), in a file named after its PHP class.
//
// A subclass names its class (classPhpName()) and, as a rule, writes its own body with the
// frame helpers of BaseConstantPhpClass (classBodyFileData(name, constants, 3) or
// mapClassFileData(name, map, lineFeeds)). Texts are computed at each toFileData(); what
// depends on the developer mode reads BaseFilePhp::developerMode() (the project's setting for
// the generation under way), never the machine's mode.
class BaseShopPhpDefinition : public BaseConstantPhpClass
{
public:
    static const QString CONSTANTS_SUB_FOLDER;        // "market_constants/"
    static const QString TABLE_DEFINITIONS_SUB_FOLDER; // "TableDefinitions/"

    BaseShopPhpDefinition();
    ~BaseShopPhpDefinition() override;

    // baseResFolderPattern() + PackagesInfos::FOLDER_FRONTEND + CONSTANTS_SUB_FOLDER.
    QString shopConstantFolder() const;
    // shopConstantFolder() + classPhpName() + ".php".
    QString filepath() const override;
    // The class-body form after three line feeds with the single constant "INFOS", an empty map.
    QByteArray toFileData() const override;
    QString classPhpName() const override = 0;
};
