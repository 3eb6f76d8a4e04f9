#pragma once
// The last slide of a wizard whose work succeeded: a text; the wizard offers Close.

#include "WizardSlide.h"

class QLabel;

class WizardSlideFinish : public WizardSlide
{
    Q_OBJECT
public:
    explicit WizardSlideFinish(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

    bool readyToGoNext() override { return false; }
    bool canGoBack() const override { return false; }
    bool isFinalSlide() const override { return true; }

private:
    QLabel* mText;
};
