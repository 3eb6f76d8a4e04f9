/*
 * Answers every class name query from the one pointer given at construction, and carries a table's
 * horizontal header state to and from a byte array. Restoring does not apply the width cap, so a
 * caller that wants restored columns limited calls capColumnWidths() afterwards.
 */
#include "UserCustomSettingsListFrame.h"

#include <QHeaderView>
#include <QTableView>

UserCustomSettingsListFrame::UserCustomSettingsListFrame(const char* name) : mName(name)
{
}

UserCustomSettingsListFrame::~UserCustomSettingsListFrame() = default;

QString UserCustomSettingsListFrame::className() const
{
    return QString::fromLatin1(mName);
}

QString UserCustomSettingsListFrame::classNameForInstMap() const
{
    return className();
}

const char* UserCustomSettingsListFrame::classNameLowLevel() const
{
    return mName;
}

void UserCustomSettingsListFrame::capColumnWidths(QTableView* table)
{
    QHeaderView* header = table ? table->horizontalHeader() : nullptr;
    if (!header)
        return;
    // The maximum governs later resizing; the loop cuts the columns that are already wider. A
    // column of 600 becomes 480, one of 300 keeps its width.
    header->setMaximumSectionSize(MAX_COLUMN_WIDTH);
    for (int i = 0; i < header->count(); ++i) {
        if (header->sectionSize(i) > MAX_COLUMN_WIDTH)
            header->resizeSection(i, MAX_COLUMN_WIDTH);
    }
}

void UserCustomSettingsListFrame::restoreHeaderGeometry(QTableView* table, const QByteArray& state)
{
    if (table && table->horizontalHeader())
        table->horizontalHeader()->restoreState(state);
}

void UserCustomSettingsListFrame::saveHeaderGeometry(QTableView* table, QByteArray& state)
{
    // Without a table or header, `state` keeps what it held before.
    if (table && table->horizontalHeader())
        state = table->horizontalHeader()->saveState();
}
