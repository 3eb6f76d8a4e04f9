/*
 * Replaces the folder placeholder on copies of the entries: "{nexadb_folder}/js/" gives
 * "nexadb/js/", while the stored entry keeps the placeholder.
 */
#include "PackDeclaration.h"

const QString PackDeclaration::PLACEHOLDER_NEXADB_FOLDER = QStringLiteral("{nexadb_folder}");
const QString PackDeclaration::NEXADB_FOLDER = QStringLiteral("nexadb");

QStringList PackDeclaration::resolvedEntries() const
{
    QStringList entries;
    for (QString entry : mEntries)
        entries << entry.replace(PLACEHOLDER_NEXADB_FOLDER, NEXADB_FOLDER);
    return entries;
}
