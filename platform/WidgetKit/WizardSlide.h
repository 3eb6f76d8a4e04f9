#pragma once
// One slide of a Wizard. A slide overrides what it needs:
// - readyToGoNext(): whether Next may leave it (calls Wizard::refreshButtonNext() when that
//   changes);
// - onSlideShow(): each time it is shown (its error state is cleared just before);
// - confirmGoNext(): when Next is clicked, whether to leave it (may ask the user); false stays;
// - onSlideGoNext(): when Next leaves it, before the wizard moves to idNextSlide().

#include <QColor>
#include <QWidget>

class Wizard;

class WizardSlide : public QWidget
{
    Q_OBJECT
public:
    explicit WizardSlide(QWidget* parent = nullptr);

    // The wizard holding the slide; null before Wizard::addSlide.
    Wizard* parentWizard() const { return mWizard; }

    // The slide Next leads to; -1 (the default): none, Next stays disabled.
    int idNextSlide() const { return mIdNextSlide; }
    void setIdNextSlide(int index) { mIdNextSlide = index; }

    // A slide in error keeps Next disabled until it is shown again.
    void setErrorOccured(bool error = true);
    bool errorOccured() const { return mErrorOccured; }

    virtual bool readyToGoNext() { return true; }
    virtual void onSlideShow() {}
    virtual bool confirmGoNext() { return true; }
    virtual void onSlideGoNext() {}
    // Whether Back is offered on this slide and may return to it: false on slides of work
    // under way or done (progress, finish), which are never entered twice.
    virtual bool canGoBack() const { return true; }
    // Whether the wizard's work is over on this slide (finish and error slides): the wizard
    // then offers Close instead of Next and Cancel.
    virtual bool isFinalSlide() const { return false; }

    // The text colour and pixel size of the slides' texts.
    QColor colorText() const;
    static int textPixelSize() { return 13; }

private:
    friend class Wizard;
    Wizard* mWizard = nullptr;
    int mIdNextSlide = -1;
    bool mErrorOccured = false;
};
