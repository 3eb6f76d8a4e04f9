/*
 * Builds the page from its Designer form and deletes that form.
 */
#include "TabEvent.h"
#include "ui_TabEvent.h"

TabEvent::TabEvent(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TabEvent)
{
    ui->setupUi(this);
}

TabEvent::~TabEvent()
{
    delete ui;
}
