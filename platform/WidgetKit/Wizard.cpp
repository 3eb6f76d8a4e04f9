/*
 * Keeps numbered slides in a stack and moves between them, with mCurrentIndex, mStartIndex and
 * mHistory as the state. Next, Back and the first show end in requestChangeIndex(), which sets the
 * index, shows the slide and then recomputes the buttons through refreshButtons(). History holds
 * indexes, and slides are held by QPointer, so a slide deleted elsewhere reads as null and lookups
 * have to allow for it. At least one slide must be added before the first show for the wizard to
 * open on it.
 */
#include "Wizard.h"

#include "DrawUtils.h"
#include "LogUtils.h"
#include "WizardSlide.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const int LEFT_PANEL_WIDTH = 200;
const int TITLE_PIXEL_SIZE = 18;
} // namespace

Wizard::Wizard(QWidget* parent)
    : DialogBase(parent)
{
    setModal(true);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    mLeftPanel = new QLabel(this);
    mLeftPanel->setFixedWidth(LEFT_PANEL_WIDTH);
    mLeftPanel->setAlignment(Qt::AlignCenter);
    mLeftPanel->setScaledContents(false);
    mLeftPanel->hide();
    root->addWidget(mLeftPanel);

    mSlideArea = new QWidget(this);
    auto* column = new QVBoxLayout(mSlideArea);
    column->setContentsMargins(16, 16, 16, 12);
    mTitle = new QLabel(mSlideArea);
    mTitle->setObjectName(QStringLiteral("wizardTitle"));
    mTitle->setWordWrap(true);
    DrawUtils::setWidgetTextPixelSize(mTitle, TITLE_PIXEL_SIZE);
    DrawUtils::setWidgetTextBold(mTitle);
    column->addWidget(mTitle);
    mStack = new QStackedWidget(mSlideArea);
    column->addWidget(mStack, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mButtonBack = new QPushButton(tr("Back"), mSlideArea);
    mButtonNext = new QPushButton(tr("Next"), mSlideArea);
    mButtonCancel = new QPushButton(tr("Cancel"), mSlideArea);
    // A focused auto-default button would take Enter; switching this off for Back and Cancel
    // leaves Enter to Next.
    mButtonBack->setAutoDefault(false);
    mButtonCancel->setAutoDefault(false);
    mButtonNext->setDefault(true);
    buttons->addWidget(mButtonBack);
    buttons->addWidget(mButtonNext);
    buttons->addWidget(mButtonCancel);
    column->addLayout(buttons);
    root->addWidget(mSlideArea, 1);

    connect(mButtonBack, &QPushButton::clicked, this, &Wizard::goBack);
    connect(mButtonNext, &QPushButton::clicked, this, &Wizard::goNext);
    // Close on a finish slide ends the wizard as done; everywhere else it cancels.
    connect(mButtonCancel, &QPushButton::clicked, this, [this] {
        if (qobject_cast<WizardSlideFinish*>(currentSlide()))
            accept();
        else
            reject();
    });
    setMinimumSize(640, 420);
    refreshButtons();
}

Wizard::~Wizard() = default;

void Wizard::setSlideTitle(const QString& title)
{
    mTitle->setText(title);
    setWindowTitle(title);
}

QString Wizard::slideTitle() const
{
    return mTitle->text();
}

void Wizard::setPixmapBgLeftPanel(const QString& path)
{
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        if (!path.isEmpty())
            LOG_STREAM(4) << "wizard picture not found: " << path;
        mLeftPanel->clear();
        mLeftPanel->hide();
        return;
    }
    // Fills the panel's height; the middle of a wider picture is kept.
    const QPixmap scaled = pixmap.scaledToHeight(qMax(minimumHeight(), 420), Qt::SmoothTransformation);
    // A picture scaled to 500 wide starts at (500 - 200) / 2 = 150 and keeps 200 columns; one 120
    // wide starts at 0 and is kept whole.
    const int x = qMax(0, (scaled.width() - LEFT_PANEL_WIDTH) / 2);
    mLeftPanel->setPixmap(scaled.copy(x, 0, qMin(LEFT_PANEL_WIDTH, scaled.width()), scaled.height()));
    mLeftPanel->show();
}

void Wizard::setColorBackground(const QColor& color)
{
    mColorBackground = color;
    DrawUtils::setWidgetColorBackground(mSlideArea, color);
    // Labels follow; input fields keep their own text colour on their own background.
    QPalette palette = mSlideArea->palette();
    palette.setColor(QPalette::WindowText, colorText1());
    mSlideArea->setPalette(palette);
}

QColor Wizard::colorText1() const
{
    if (!mColorBackground.isValid())
        return palette().color(QPalette::WindowText);
    // Lightness runs from 0 to 255: #202020 gives 32, hence white text, while #f0f0f0 gives 240,
    // hence dark grey.
    return mColorBackground.lightness() < 128 ? QColor(Qt::white) : QColor(0x33, 0x33, 0x33);
}

void Wizard::addSlide(int index, WizardSlide* slide)
{
    if (!slide)
        return;
    if (WizardSlide* old = mSlides.value(index)) {
        if (old == slide)
            return;
        // removeWidget() only takes the slide out of the stack. Deletion waits for the event loop,
        // so a slide may be replaced from its own code.
        mStack->removeWidget(old);
        old->deleteLater();
    }
    slide->mWizard = this;
    mStack->addWidget(slide); // takes the slide as a child of the stack
    mSlides.insert(index, slide);
}

WizardSlide* Wizard::slide(int index) const
{
    return mSlides.value(index);
}

WizardSlide* Wizard::currentSlide() const
{
    return mSlides.value(mCurrentIndex);
}

bool Wizard::requestChangeIndex(int index, bool rememberCurrent)
{
    WizardSlide* next = mSlides.value(index);
    if (!next) {
        LOG_STREAM(2) << "wizard: no slide at index " << index;
        return false;
    }
    WizardSlide* current = currentSlide();
    // Slides refusing canGoBack() are not remembered, so Back later passes over them to the slide
    // before.
    if (rememberCurrent && current && current != next && current->canGoBack())
        mHistory.append(mCurrentIndex);
    // Set once, by the first slide shown, and kept for canCloseWizardWithoutAnyQuestions().
    if (mStartIndex < 0)
        mStartIndex = index;
    mCurrentIndex = index;
    // The index is already set and the error cleared before onSlideShow() runs, so a slide may
    // report a new error there and still be the current one.
    next->mErrorOccured = false;
    mStack->setCurrentWidget(next);
    next->onSlideShow();
    refreshButtons();
    emit currentIndexChanged(index);
    return true;
}

void Wizard::refreshButtonNext()
{
    refreshButtons();
}

bool Wizard::canCloseWizardWithoutAnyQuestions() const
{
    // Going back to the start counts as untouched again: from 0 to 1 the history is [0], and Back
    // empties it.
    return mCurrentIndex < 0 || (mCurrentIndex == mStartIndex && mHistory.isEmpty())
        || qobject_cast<WizardSlideError*>(currentSlide());
}

int Wizard::backIndex() const
{
    // Searches from the newest entry and skips slides that no longer exist: with history [0, 1, 2]
    // and slide 2 deleted, the result is position 1.
    for (int i = mHistory.size() - 1; i >= 0; --i) {
        if (mSlides.value(mHistory.at(i)))
            return i;
    }
    return -1;
}

void Wizard::goNext()
{
    // The slide's readiness may have changed since the last refresh, and this slot can be called
    // without a click, so the button state is brought up to date before it is tested.
    refreshButtons();
    WizardSlide* current = currentSlide();
    if (!current || !mButtonNext->isEnabled() || !current->confirmGoNext())
        return;
    const int index = mCurrentIndex;
    current->onSlideGoNext();
    // onSlideGoNext may have moved the wizard itself (to an error slide).
    if (mCurrentIndex == index)
        requestChangeIndex(current->idNextSlide(), true);
}

void Wizard::goBack()
{
    WizardSlide* current = currentSlide();
    const int at = backIndex();
    if (!current || !current->canGoBack() || at < 0)
        return;
    const int index = mHistory.at(at);
    // Drops the entry being returned to and the dead ones above it; the move itself is not
    // remembered, otherwise Back would bounce between two slides.
    mHistory = mHistory.mid(0, at);
    requestChangeIndex(index, false);
}

void Wizard::showEvent(QShowEvent* event)
{
    // Opens on the lowest index, as QMap sorts its keys. A slide chosen before the show is kept,
    // and showing the dialog again does not restart it.
    if (mCurrentIndex < 0 && !mSlides.isEmpty())
        requestChangeIndex(mSlides.firstKey(), false);
    DialogBase::showEvent(event);
}

void Wizard::refreshButtons()
{
    WizardSlide* current = currentSlide();
    const bool final = current && current->isFinalSlide();
    mButtonNext->setVisible(!final);
    // readyToGoNext() is asked last and on each refresh, so it must not call refreshButtonNext()
    // itself: that would recurse without end.
    mButtonNext->setEnabled(current && !current->errorOccured() && slide(current->idNextSlide())
                            && current->readyToGoNext());
    mButtonBack->setEnabled(current && current->canGoBack() && backIndex() >= 0);
    mButtonCancel->setText(final ? tr("Close") : tr("Cancel"));
}
