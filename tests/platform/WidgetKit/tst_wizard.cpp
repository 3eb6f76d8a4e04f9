/*
 * Drives the wizard dialog as a merchant would, by clicks and key presses, and reads back its
 * slide, buttons and result. Small text slides count the calls the wizard makes on them, and a
 * worker thread emits progress for the progress slide. One test goes forward, back and on to the
 * finish slide; the other passes through progress to an error slide and leaves by Escape. Slides
 * are added under the indexes that setIdNextSlide() names, before show(), which is what opens
 * index 0.
 */
#include "TestMain.h"

#include "Thread.h"
#include "Wizard.h"
#include "WizardSlide.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"
#include "WizardSlideProgress.h"
#include "MerchantClicks.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A slide ready for Next once its field holds text; counts what the wizard calls.
class TextSlide : public WizardSlide
{
public:
    explicit TextSlide(QWidget* parent)
        : WizardSlide(parent)
    {
        mEdit = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(mEdit);
        // Each edit asks the wizard to look at readyToGoNext() again, so Next follows the field
        // while the slide is open.
        connect(mEdit, &QLineEdit::textChanged, this, [this] {
            // The tests fill a field before addSlide(), when the slide may not have a wizard yet.
            if (parentWizard())
                parentWizard()->refreshButtonNext();
        });
    }
    // The text is not trimmed, so a single space is enough to be ready.
    bool readyToGoNext() override { return !mEdit->text().isEmpty(); }
    void onSlideShow() override { ++mShown; }
    void onSlideGoNext() override { ++mLeftByNext; }

    QLineEdit* mEdit;
    int mShown = 0;
    // Moves when the slide is left by Next; being shown or left by Back does not touch it.
    int mLeftByNext = 0;
};

// A worker reporting as the program's threads do: overall and step fractions, step texts.
class ReportingThread : public Thread
{
    Q_OBJECT
signals:
    void progress(qreal value);
    void subProgress(qreal value);
    void subProgress(const QString& text);

protected:
    void run() override
    {
        // These emits run in the worker thread while the slide lives in the main one. The last
        // value stays: 0.25 then 0.75 must read as 0.75.
        emit progress(0.25);
        emit subProgress(0.5);
        emit subProgress(QStringLiteral("Uploading files"));
        emit progress(0.75);
    }
};

} // namespace

class TestWizard : public QObject
{
    Q_OBJECT
private slots:
    void walksNextAndBack();
    void progressErrorAndClose();
};

void TestWizard::walksNextAndBack()
{
    Wizard wizard;
    wizard.setSlideTitle(QStringLiteral("Install the shop"));
    auto* first = new TextSlide(&wizard);
    first->mEdit->setText(QStringLiteral("ready"));
    first->setIdNextSlide(1);
    auto* second = new TextSlide(&wizard);
    // Indexes may have gaps: 1 leads straight to 5, and 3 stays free for the refused request at
    // the end.
    second->setIdNextSlide(5);
    auto* finish = new WizardSlideFinish(&wizard);
    finish->setText(QStringLiteral("Done"));
    wizard.addSlide(0, first);
    wizard.addSlide(1, second);
    wizard.addSlide(5, finish);
    // Adding slides opens none of them; that waits for show().
    QCOMPARE(wizard.currentSlide(), nullptr);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Install the shop"));

    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.currentIndex(), 0);
    QCOMPARE(first->mShown, 1);
    QCOMPARE(first->parentWizard(), &wizard);
    QVERIFY(wizard.canCloseWizardWithoutAnyQuestions());
    QVERIFY(!wizard.buttonBack()->isEnabled());
    QVERIFY(wizard.buttonNext()->isEnabled());

    // Next follows the slide's readiness, as its field changes.
    merchantClick(wizard.buttonNext(), Qt::LeftButton);
    QCOMPARE(wizard.currentSlide(), second);
    QCOMPARE(first->mLeftByNext, 1);
    QVERIFY(!wizard.canCloseWizardWithoutAnyQuestions());
    QVERIFY(!wizard.buttonNext()->isEnabled());
    QCOMPARE(wizard.currentIndex(), 1);
    QCOMPARE(second->mLeftByNext, 0);
    QTest::keyClicks(second->mEdit, QStringLiteral("shop"));
    QVERIFY(wizard.buttonNext()->isEnabled());
    // An error outweighs readiness: the field still holds "shop", yet Next goes off.
    second->setErrorOccured();
    QVERIFY(!wizard.buttonNext()->isEnabled());

    // Back returns to the first slide; shown again, the second is out of error and keeps its text.
    QVERIFY(wizard.buttonBack()->isEnabled());
    merchantClick(wizard.buttonBack(), Qt::LeftButton);
    QCOMPARE(wizard.currentIndex(), 0);
    QCOMPARE(first->mShown, 2);
    QVERIFY(!wizard.buttonBack()->isEnabled());
    merchantClick(wizard.buttonNext(), Qt::LeftButton);
    QCOMPARE(wizard.currentIndex(), 1);
    QVERIFY(!second->errorOccured());
    QVERIFY(wizard.buttonNext()->isEnabled());

    // The finish slide: no Next, no Back, Close ends the wizard as accepted.
    QTest::keyClick(second->mEdit, Qt::Key_Return);
    // Return typed in the field acted as Next, so the leave count below is 1 without a click on
    // the button.
    QCOMPARE(wizard.currentSlide(), finish);
    QCOMPARE(second->mLeftByNext, 1);
    QVERIFY(!wizard.buttonNext()->isVisible());
    QVERIFY(!wizard.buttonBack()->isEnabled());
    QCOMPARE(wizard.buttonCancel()->text(), QStringLiteral("Close"));
    merchantClick(wizard.buttonCancel(), Qt::LeftButton);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Accepted));

    // An unknown index is refused and changes nothing.
    QVERIFY(!wizard.requestChangeIndex(3, true));
    QCOMPARE(wizard.currentSlide(), finish);
}

void TestWizard::progressErrorAndClose()
{
    Wizard wizard;
    auto* choose = new TextSlide(&wizard);
    choose->mEdit->setText(QStringLiteral("server"));
    choose->setIdNextSlide(1);
    auto* progress = new WizardSlideProgress(&wizard, QStringLiteral("Installing"));
    auto* error = new WizardSlideError(&wizard);
    wizard.addSlide(0, choose);
    wizard.addSlide(1, progress);
    // No setIdNextSlide() leads to index 2; the error slide opens through requestChangeIndex()
    // alone.
    wizard.addSlide(2, error);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    merchantClick(wizard.buttonNext(), Qt::LeftButton);
    QCOMPARE(wizard.currentSlide(), progress);
    QVERIFY(!wizard.buttonNext()->isEnabled());
    QVERIFY(!wizard.buttonBack()->isEnabled());
    QCOMPARE(wizard.buttonCancel()->text(), QStringLiteral("Cancel"));

    // The thread's signals reach the slide from its own thread.
    ReportingThread thread;
    // Connected before start(), so that no emit of run() is lost.
    progress->connectProgressThread(&thread);
    thread.start();
    QVERIFY(thread.wait(10000));
    // wait() blocks this thread without running its event loop, so the queued signal calls are
    // still pending. Delivering them here runs the slide's slots before the comparisons.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(progress->progress(), 0.75);
    QCOMPARE(progress->subProgress(), 0.5);
    QCOMPARE(progress->subProgressText(), QStringLiteral("Uploading files"));
    thread.emitThreadProgress(QStringLiteral("Checking"), QStringLiteral("index.php"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(progress->subProgressText(), QStringLiteral("Checking\nindex.php"));
    // Values above the range are clamped: 3.0 reads back as 1.0.
    progress->setProgress(3.0);
    QCOMPARE(progress->progress(), 1.0);
    // A thread let go no longer moves the slide.
    progress->connectProgressThread(nullptr);
    thread.emitThreadProgress(QStringLiteral("late"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(progress->subProgressText(), QStringLiteral("Checking\nindex.php"));

    // Failure: the error slide says why; Back skips the progress slide, back to the choice.
    error->setErrorString(QStringLiteral("FTP login refused"));
    // The reason is set before the slide opens and must survive the change of slide.
    QVERIFY(wizard.requestChangeIndex(2, true));
    QCOMPARE(error->errorString(), QStringLiteral("FTP login refused"));
    QVERIFY(wizard.canCloseWizardWithoutAnyQuestions());
    QVERIFY(!wizard.buttonNext()->isVisible());
    QCOMPARE(wizard.buttonCancel()->text(), QStringLiteral("Close"));
    merchantClick(wizard.buttonBack(), Qt::LeftButton);
    QCOMPARE(wizard.currentSlide(), choose);
    QVERIFY(wizard.canCloseWizardWithoutAnyQuestions());
    QVERIFY(wizard.buttonNext()->isVisible());

    // This slide closes without a question, so Escape ends the wizard at once as rejected.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
}

TM_REGISTER_TEST(TestWizard);
#include "tst_wizard.moc"
