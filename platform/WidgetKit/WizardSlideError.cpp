/*
 * Places the style's critical icon beside a wrapped message; the label itself stores the text that
 * setErrorString() sets and errorString() returns.
 */
#include "WizardSlideError.h"

#include "DrawUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

WizardSlideError::WizardSlideError(QWidget* parent)
    : WizardSlide(parent)
{
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    mText = new QLabel(this);
    mText->setWordWrap(true);
    mText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Shows characters such as < literally; automatic detection could take a message containing
    // tags for rich text.
    mText->setTextFormat(Qt::PlainText);
    DrawUtils::setWidgetTextPixelSize(mText, textPixelSize());
    layout->addWidget(icon);
    layout->addWidget(mText, 1);
}

void WizardSlideError::setErrorString(const QString& error)
{
    mText->setText(error);
}

QString WizardSlideError::errorString() const
{
    return mText->text();
}
