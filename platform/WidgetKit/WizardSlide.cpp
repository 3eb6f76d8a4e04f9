/*
 * Passes a slide's error changes to its wizard and takes its text colour from there, or from its
 * own palette without one.
 */
#include "WizardSlide.h"

#include "Wizard.h"

WizardSlide::WizardSlide(QWidget* parent)
    : QWidget(parent)
{
}

void WizardSlide::setErrorOccured(bool error)
{
    mErrorOccured = error;
    if (mWizard && mWizard->currentSlide() == this)
        mWizard->refreshButtonNext();
}

QColor WizardSlide::colorText() const
{
    return mWizard ? mWizard->colorText1() : palette().color(QPalette::WindowText);
}
