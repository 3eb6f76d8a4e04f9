#pragma once
// Names the framework's server pages read from a request.
#include <QString>

class SyncVariableConstant
{
public:
    // The query parameter of the storefront's integration mode ("<name>=false": the shop's own
    // pages, as the desktop application opens them).
    static inline const QString zephIntegrationParameter = QStringLiteral("zeph_integration");
};
