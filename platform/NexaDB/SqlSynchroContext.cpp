/*
 * Defines the database id a context holds when none is given.
 */
#include "SqlSynchroContext.h"

// Set during static initialization, so other files' static initializers must not rely on it.
const QString SqlSynchroContext::PLACEHOLDER_DATABASE_ID = QStringLiteral("{{nexadb_db_id}}");
