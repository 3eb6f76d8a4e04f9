#include "PauseWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>

PauseWidget::PauseWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mSwitch = new QCheckBox(tr("Shop paused"), this);
    layout->addWidget(mSwitch);
    connect(mSwitch, &QCheckBox::toggled, this, &PauseWidget::pauseRequested);
}

bool PauseWidget::isPaused() const
{
    return mSwitch->isChecked();
}

void PauseWidget::setPaused(bool paused)
{
    const QSignalBlocker blocker(mSwitch);
    mSwitch->setChecked(paused);
}
