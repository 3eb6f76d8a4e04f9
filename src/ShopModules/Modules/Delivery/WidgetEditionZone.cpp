/*
 * Builds a box holding an edit and a delete button and passes each click on as the box's own
 * signal, so whoever holds the box decides what a click does.
 */
#include "WidgetEditionZone.h"

#include "WidgetKitFileResources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

QToolButton* newButton(QWidget* parent, const QString& icon, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    button->setFixedSize(WidgetEditionZone::sizeButtons());
    button->setIconSize(WidgetEditionZone::iconSizeButtons());
    button->setIcon(QIcon(WidgetKitFileResources::iconMiscPath() + icon));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

WidgetEditionZone::WidgetEditionZone(QWidget* parent)
    : QGroupBox(parent)
{
    setMinimumWidth(minimumEditionWidgetWidth());
    auto* layout = new QHBoxLayout(this);
    // The stretch comes first and takes the spare width, which pushes both buttons to the far end
    // of the row.
    layout->addStretch(1);
    QToolButton* edit = newButton(this, QStringLiteral("edit.png"), tr("Edit zone"));
    QToolButton* remove = newButton(this, QStringLiteral("delete.png"), tr("Delete zone"));
    layout->addWidget(edit);
    layout->addWidget(remove);
    // Signal chained to signal: the clicked state is dropped because the request takes no
    // argument.
    connect(edit, &QToolButton::clicked, this, &WidgetEditionZone::requestEdition);
    connect(remove, &QToolButton::clicked, this, &WidgetEditionZone::requestSuppression);
}
