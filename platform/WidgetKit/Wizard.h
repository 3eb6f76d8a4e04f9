#pragma once
// A dialog that leads the user through slides, one at a time: a picture panel on the left, the
// wizard's title above the slide, and Back / Next / Cancel below it.
//
//   Wizard wizard(parent);
//   wizard.setSlideTitle(tr("Install the shop"));
//   wizard.addSlide(0, new ChooseServerSlide(&wizard));   // setIdNextSlide(1) inside
//   wizard.addSlide(1, new WizardSlideProgress(&wizard, tr("Installing")));
//   wizard.addSlide(2, new WizardSlideFinish(&wizard));
//   wizard.exec();                                       // starts on the lowest index
//
// Next runs the current slide's onSlideGoNext() and moves to its idNextSlide(); it is enabled
// only while the slide has a next index, is not in error and answers readyToGoNext() (a slide
// whose answer changes calls refreshButtonNext()). Slides without a next index (progress) are
// moved on by the code that drives them, with requestChangeIndex(). Back returns along the
// slides remembered by requestChangeIndex(index, true), except onto a slide that cannot be
// entered twice (WizardSlide::canGoBack() false: progress and finish slides).
//
// Closing (Cancel, Escape, the window's close) goes through reject(); a wizard with work in
// progress overrides it and asks first unless canCloseWizardWithoutAnyQuestions().

#include "DialogBase.h"

#include <QColor>
#include <QMap>
#include <QPointer>

class QLabel;
class QPushButton;
class QStackedWidget;
class WizardSlide;

class Wizard : public DialogBase
{
    Q_OBJECT
public:
    explicit Wizard(QWidget* parent = nullptr);
    ~Wizard() override;

    // The title above the slides, also the window's title.
    void setSlideTitle(const QString& title);
    QString slideTitle() const;

    // The picture of the left panel (a file or a ":/" resource), scaled to the panel's height;
    // an empty or unreadable one hides the panel.
    void setPixmapBgLeftPanel(const QString& path);

    // The background of the slide area; colorText1() follows it (a light text on a dark
    // background, a dark one otherwise).
    void setColorBackground(const QColor& color);
    QColor colorBackground() const { return mColorBackground; }
    // The main text colour of the slides.
    QColor colorText1() const;

    // Takes the slide (re-parented into the wizard) at `index`, replacing any slide there.
    void addSlide(int index, WizardSlide* slide);
    WizardSlide* slide(int index) const;
    WizardSlide* currentSlide() const;
    // -1 before the first slide is shown.
    int currentIndex() const { return mCurrentIndex; }

    // Shows the slide at `index` (its onSlideShow() runs); with `rememberCurrent`, Back
    // returns to the slide being left. False for an unknown index.
    bool requestChangeIndex(int index, bool rememberCurrent);
    // Re-reads the current slide's readyToGoNext() and error state into the buttons.
    void refreshButtonNext();

    // True while nothing has been done that closing would lose: on the first slide shown,
    // before any move, or on an error slide.
    bool canCloseWizardWithoutAnyQuestions() const;

    QPushButton* buttonBack() const { return mButtonBack; }
    QPushButton* buttonNext() const { return mButtonNext; }
    QPushButton* buttonCancel() const { return mButtonCancel; }

signals:
    void currentIndexChanged(int index);

public slots:
    void goNext();
    void goBack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshButtons();
    // Position in mHistory of the slide Back returns to; -1: none.
    int backIndex() const;

    QLabel* mLeftPanel;
    QLabel* mTitle;
    QWidget* mSlideArea;
    QStackedWidget* mStack;
    QPushButton* mButtonBack;
    QPushButton* mButtonNext;
    QPushButton* mButtonCancel;
    QColor mColorBackground;
    QMap<int, QPointer<WizardSlide>> mSlides;
    QList<int> mHistory;
    int mCurrentIndex = -1;
    int mStartIndex = -1;
};
