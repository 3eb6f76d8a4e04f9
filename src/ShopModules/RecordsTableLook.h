#pragma once
class QTableWidget;

// The look of the module pages' tables whose rows stand for records (tax rules, selectable
// countries, promotion rules): whole rows selected one at a time, no row header, columns sized to
// their contents with the last one stretched, alternating row colours, rows sized to their
// contents (24 pixels by default). Sorting and editing are the table's own.
void applyRecordsTableLook(QTableWidget* table);
