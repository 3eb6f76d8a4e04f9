/*
 * Builds the banner from a wrapping label, an action button and a dismiss button, and ties its
 * visibility to the label's text. setMessage() changes both together, and dismissing is the same
 * call with an empty string. The action button follows its own text, so it outlasts a dismissed
 * message and comes back with the next one.
 */
#include "WidgetGlobalWarning.h"

#include "ColorUtils.h"
#include "DrawUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

WidgetGlobalWarning::WidgetGlobalWarning(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 5, 0);
    mLabel = new QLabel(this);
    mLabel->setMargin(5);
    mLabel->setWordWrap(true);
    mLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mLabel, 1);
    mAction = new QPushButton(this);
    mAction->setObjectName(QStringLiteral("bt_warning_action"));
    mAction->hide();
    layout->addWidget(mAction, 0, Qt::AlignVCenter);
    // The click is only passed on: the banner stays up until its message is cleared.
    connect(mAction, &QPushButton::clicked, this, &WidgetGlobalWarning::actionClicked);
    mDismiss = new QToolButton(this);
    mDismiss->setObjectName(QStringLiteral("bt_dismiss_warning"));
    mDismiss->setText(QStringLiteral("\u2715"));
    mDismiss->setToolTip(tr("Dismiss this message"));
    mDismiss->setAutoRaise(true);
    layout->addWidget(mDismiss, 0, Qt::AlignTop);
    connect(mDismiss, &QToolButton::clicked, this, [this]() { setMessage(QString()); });
    DrawUtils::setWidgetColorBackground(this, ColorUtils::bootstrapColorBackground(2));
    DrawUtils::setWidgetColorText(mLabel, ColorUtils::bootstrapColorText(2));
    DrawUtils::setWidgetColorText(mDismiss, ColorUtils::bootstrapColorText(2));
    // An explicit hide keeps the banner from appearing when its parent is shown.
    hide();
}

void WidgetGlobalWarning::setMessage(const QString& message)
{
    mLabel->setText(message);
    setVisible(!message.isEmpty());
}

QString WidgetGlobalWarning::message() const
{
    return mLabel->text();
}

void WidgetGlobalWarning::setAction(const QString& text)
{
    mAction->setText(text);
    mAction->setVisible(!text.isEmpty());
}

bool WidgetGlobalWarning::isMessageVisible() const
{
    // Tests the banner's own hidden flag, so the answer holds even while the parent window is not
    // on screen, when isVisible() would be false.
    return !isHidden();
}
