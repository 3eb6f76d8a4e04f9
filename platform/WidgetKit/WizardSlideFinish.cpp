/*
 * Shows one centred text over the whole slide at 13 + 2 = 15 pixels; the label is the only place
 * the text is kept.
 */
#include "WizardSlideFinish.h"

#include "DrawUtils.h"

#include <QLabel>
#include <QVBoxLayout>

WizardSlideFinish::WizardSlideFinish(QWidget* parent)
    : WizardSlide(parent)
{
    auto* layout = new QVBoxLayout(this);
    mText = new QLabel(this);
    mText->setWordWrap(true);
    mText->setAlignment(Qt::AlignCenter);
    DrawUtils::setWidgetTextPixelSize(mText, textPixelSize() + 2);
    layout->addWidget(mText, 1);
}

void WizardSlideFinish::setText(const QString& text)
{
    mText->setText(text);
}

QString WizardSlideFinish::text() const
{
    return mText->text();
}
