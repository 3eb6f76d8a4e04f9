/*
 * Asks for the attributes to combine, with one selection widget per attribute group. The
 * constructor builds the widgets through refresh, selection reads them back as groups, and accept
 * closes the dialog only when every offered group has at least one attribute. That rule matters
 * because a single empty group would make the generation produce nothing.
 */
#include "SelectAttributesDialog.h"

#include "DocumentAttributeGroup.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MessageBoxDravo.h"
#include "WidgetSelectionAttributeForGroup.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

SelectAttributesDialog::SelectAttributesDialog(QWidget* parent, const LocalSqlDatabase* database,
                                               const QList<qint64>& groupIds, const CombinationList* combinations)
    : Dialog(parent)
    , mGroupIds(groupIds)
    , mDatabase(database)
    , mCombinations(combinations)
{
    enableAutoSaveGeometry(QString());
    setWindowTitle(tr("Attributes selection for declinason generation"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("Select attributes description"), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(15);
    // This inner layout is placed before the buttons, so the widgets added by refresh appear above
    // them.
    mGroupsLayout = new QVBoxLayout;
    layout->addLayout(mGroupsLayout);
    addDialogBox_OkCancel(layout);
    refresh();
    setMinimumSize(500, 500);
}

qint64 SelectAttributesDialog::idLang() const
{
    return GlobalNexaDBEventDispatcher::instance()->currentIdLang();
}

void SelectAttributesDialog::refresh()
{
    // Widgets are only added, in the order of the group ids; a second call would append a second
    // set.
    for (qint64 id : qAsConst(mGroupIds)) {
        auto* widget = new WidgetSelectionAttributeForGroup(this, id, idLang());
        mGroupWidgets.append(widget);
        mGroupsLayout->addWidget(widget);
    }
}

QList<AttrGroup> SelectAttributesDialog::selection() const
{
    // A group without a choice is returned too, with a count of 0, which accept relies on to tell
    // it from a filled one.
    QList<AttrGroup> groups;
    for (const WidgetSelectionAttributeForGroup* widget : mGroupWidgets) {
        AttrGroup group;
        group.mIdGroup = widget->idGroupAttribute();
        group.mAttributes = widget->selection();
        groups.append(group);
    }
    return groups;
}

void SelectAttributesDialog::accept()
{
    QSet<qint64> chosen;
    for (const AttrGroup& group : selection()) {
        if (group.count() > 0)
            chosen.insert(group.mIdGroup);
    }
    const QSet<qint64> offered(mGroupIds.begin(), mGroupIds.end());
    // Sets compare without regard to order or duplicates. With no group offered both are empty, so
    // the dialog closes normally.
    if (chosen == offered) {
        Dialog::accept();
        return;
    }
    if (chosen.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), tr("You have to selected attributes"), QMessageBox::Ok);
        return;
    }
    QStringList names;
    // With groups 3 and 5 offered and only 3 filled, the difference is 5, and its name goes into
    // the warning. A group that cannot be loaded is left out of the names, but the dialog still
    // stays open.
    for (qint64 id : offered - chosen) {
        DocumentAttributeGroup group(mDatabase, idLang());
        if (group.load(id))
            names << group.localizedName();
    }
    MessageBoxDravo::warning(this, QString(), tr("You have to selected attributes in %1").arg(names.join(QStringLiteral(" ,"))),
                             QMessageBox::Ok);
}
