#include "WidgetGlobalWarning.h"

#include "ColorUtils.h"
#include "DrawUtils.h"

#include <QLabel>
#include <QVBoxLayout>

WidgetGlobalWarning::WidgetGlobalWarning(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mLabel = new QLabel(this);
    mLabel->setMargin(5);
    mLabel->setWordWrap(true);
    DrawUtils::setWidgetColorBackground(mLabel, ColorUtils::bootstrapColorBackground(2));
    DrawUtils::setWidgetColorText(mLabel, ColorUtils::bootstrapColorText(2));
    layout->addWidget(mLabel);
    mLabel->hide();
}

void WidgetGlobalWarning::setMessage(const QString& message)
{
    mLabel->setVisible(!message.isEmpty());
    mLabel->setText(message);
}

QString WidgetGlobalWarning::message() const
{
    return mLabel->text();
}

bool WidgetGlobalWarning::isMessageVisible() const
{
    return !mLabel->isHidden();
}
