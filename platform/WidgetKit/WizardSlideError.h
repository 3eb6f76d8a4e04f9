#pragma once
// The slide a wizard shows when its work failed: what went wrong; the wizard offers Close,
// and Back when an earlier slide can be tried again.

#include "WizardSlide.h"

class QLabel;

class WizardSlideError : public WizardSlide
{
    Q_OBJECT
public:
    explicit WizardSlideError(QWidget* parent = nullptr);

    void setErrorString(const QString& error);
    QString errorString() const;

    bool readyToGoNext() override { return false; }
    bool isFinalSlide() const override { return true; }

private:
    QLabel* mText;
};
