/*
 * Stacks the language and currency panels, each in its own titled box, with spare height left at
 * the bottom.
 */
#include "WidgetGlobalParameters.h"

#include "WidgetGestionDevises.h"
#include "WidgetGestionLangues.h"

#include <QGroupBox>
#include <QVBoxLayout>

WidgetGlobalParameters::WidgetGlobalParameters(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    mLanguages = new WidgetGestionLangues(this);
    mLanguages->setMinimumHeight(350);
    layout->addWidget(createGroupBox(this, tr("Languages"), mLanguages));
    mCurrencies = new WidgetGestionDevises(this);
    mCurrencies->setMinimumHeight(300);
    layout->addWidget(createGroupBox(this, tr("Currencies"), mCurrencies));
    layout->addStretch();
}

QGroupBox* WidgetGlobalParameters::createGroupBox(QWidget* parent, const QString& title, QWidget* widget)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // The panels' own layouts already have margins, so the box adds none.
    layout->setContentsMargins(0, 0, 0, 0);
    // The box takes the panel over from the page and deletes it with itself.
    widget->setParent(box);
    layout->addWidget(widget);
    return box;
}
