/*
 * Gives a table of records its shared look by setting its selection and headers.
 */
#include "RecordsTableLook.h"

#include <QHeaderView>
#include <QTableWidget>

void applyRecordsTableLook(QTableWidget* table)
{
    // Hidden, the row header still governs the row heights set further down.
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setDefaultSectionSize(24);
}
