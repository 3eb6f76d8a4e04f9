#pragma once
// A list walked as the merchant walks it, through its own widgets: the search field clicked and
// a keyword typed letter by letter at a person's pace (KEY_GAP_MS between keys, the event loop
// turning meanwhile), a row of the result clicked and the search cleared (Ctrl+A and Backspace in
// the field) with that row kept selected and in view, the advanced search's dialog filled and
// its OK clicked, the filter's clear button clicked. Each step is timed from the merchant's last
// key or click until the list has painted the rows of its new result (the clicked row in view
// for a clear that keeps one; the list's own pause before a typed search is part of it), with
// the GUI thread's longest stall from the step's first key, beside its raw SQL (the statements
// run meanwhile on the list's connection and its reading threads', replayed through the C API).
// Its target: within MERCHANT_TARGET_MS at a load average of 4 or less (MERCHANT_LOADED_TARGET_MS
// above), no stall over STALL_TARGET_MS.
#include "AdvancedSearchDialog.h"
#include "BenchPaint.h"
#include "BenchSortPages.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "GuiStall.h"
#include "NexaDBView.h"
#include "SqliteQueryMultiThread.h"
#include "StatementReplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

// About 8 keys a second.
const int KEY_GAP_MS = 125;
const double MERCHANT_TARGET_MS = 1000;
const double MERCHANT_LOADED_TARGET_MS = 2000;
// A step not shown within this long is stopped and counted missed.
const int MERCHANT_GIVE_UP_MS = 120000;

class MerchantPath
{
public:
    MerchantPath(NexaDBView* view, PaintCounter& counter)
        : mView(view)
        , mCounter(counter)
        , mModel(view->dbView()->model())
        , mHandle(sqliteHandle(SqliteQueryMultiThread::connection(mModel->database())))
    {
        QObject::connect(mModel, &QAbstractItemModel::modelReset, &mWatch, [this]() { ++mResets; });
        QObject::connect(mModel, &DBViewModel::requestFinished, &mWatch, [this]() { ++mFinished; });
    }

    // Whether every step met its targets.
    bool met() const { return mMet; }

    // The list sorted by `column` as a click on its header does, until painted.
    void sortBy(int column)
    {
        mView->dbView()->tableView()->sortByColumn(column, Qt::AscendingOrder);
        waitForReading(mModel);
        waitForPaint(mCounter);
    }

    // The search field clicked, `text` typed into it letter by letter.
    void type(const QString& what, const QString& text)
    {
        QLineEdit* field = mView->searchLineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        mStall.start();
        for (int i = 0; i + 1 < text.size(); ++i) {
            QTest::keyClick(field, text.at(i).toLatin1());
            QTest::qWait(KEY_GAP_MS);
        }
        step(what, [&]() { QTest::keyClick(field, text.at(text.size() - 1).toLatin1()); }, {});
    }

    // A row of the first page clicked (the `row`th), then the search cleared with Ctrl+A and
    // Backspace in its field: shown once that row is selected and in view in the whole list.
    void clearKeeping(const QString& what, int row)
    {
        QTableView* table = mView->dbView()->tableView();
        const int clicked = qMin(row, mModel->rowCount() - 1);
        if (clicked < 0) {
            report(what, -1, -1, 0, false, QStringLiteral("no row to click"));
            return;
        }
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(mModel->index(clicked, 1)).center());
        const DocumentID picked = mModel->documentId(clicked);
        waitForPaint(mCounter);
        clear(what, [this, table, picked]() { return inView(table, picked); });
    }

    // The list's end reached with Ctrl+End, its last row clicked, then the search cleared: shown
    // once that row is selected and in view in the whole list, far down it.
    void clearKeepingLast(const QString& what)
    {
        QTableView* table = mView->dbView()->tableView();
        if (mModel->rowCount() == 0) {
            report(what, -1, -1, 0, false, QStringLiteral("no row to click"));
            return;
        }
        table->setFocus();
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        waitForReading(mModel);
        waitForPaint(mCounter);
        const int last = mModel->rowCount() - 1;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(mModel->index(last, 1)).center());
        const DocumentID picked = mModel->documentId(last);
        waitForPaint(mCounter);
        clear(what, [this, table, picked]() { return inView(table, picked); });
    }

    // The search cleared with Ctrl+A and Backspace in its field.
    void clear(const QString& what, const std::function<bool()>& shown = {})
    {
        QLineEdit* field = mView->searchLineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        mStall.start();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::qWait(KEY_GAP_MS);
        step(what, [field]() { QTest::keyClick(field, Qt::Key_Backspace); }, shown);
    }

    // The advanced search's button clicked, the bounds of the number field `field` checked and
    // set from `from` to `to` in its dialog, its OK clicked.
    void filter(const QString& what, const QString& field, double from, double to)
    {
        QToolButton* advanced = nullptr;
        for (QToolButton* button : mView->findChildren<QToolButton*>()) {
            if (button->text() == NexaDBView::tr("Advanced search") && button->isVisible())
                advanced = button;
        }
        if (!advanced) {
            report(what, -1, -1, 0, false, QStringLiteral("no advanced search button"));
            return;
        }
        bool filled = false;
        QTimer::singleShot(0, [&]() {
            auto* dialog = qobject_cast<AdvancedSearchDialog*>(QApplication::activeModalWidget());
            AdvancedSearchIntervalWidget* bounds = dialog ? dialog->intervalWidget(field) : nullptr;
            if (!bounds) {
                if (dialog)
                    dialog->reject();
                return;
            }
            if (!bounds->minimumCheck()->isChecked())
                QTest::mouseClick(bounds->minimumCheck(), Qt::LeftButton);
            if (!bounds->maximumCheck()->isChecked())
                QTest::mouseClick(bounds->maximumCheck(), Qt::LeftButton);
            bounds->minimumNumber()->setValue(from);
            bounds->maximumNumber()->setValue(to);
            filled = true;
            begin();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        mStall.start();
        QTest::mouseClick(advanced, Qt::LeftButton);
        if (!filled) {
            mStall.stop();
            report(what, -1, -1, 0, false, QStringLiteral("no advanced search dialog with that field"));
            return;
        }
        finish(what, {});
    }

    // The filter's clear button clicked.
    void clearFilter(const QString& what)
    {
        QToolButton* clearing = mView->clearFilterButton();
        if (!clearing || !clearing->isVisible()) {
            report(what, -1, -1, 0, false, QStringLiteral("no filter to clear"));
            return;
        }
        mStall.start();
        step(what, [clearing]() { QTest::mouseClick(clearing, Qt::LeftButton); }, {});
    }

    static void printTargets()
    {
        std::printf("the merchant's path, keys typed %d ms apart (targets: shown within %.0f ms at a load of 4 or less, "
                    "%.0f ms above; longest GUI stall <= %.0f ms; raw SQL: the statements run meanwhile, replayed)\n",
                    KEY_GAP_MS, MERCHANT_TARGET_MS, MERCHANT_LOADED_TARGET_MS, STALL_TARGET_MS);
    }

private:
    // Whether the row of `id` is selected and within the table's viewport.
    bool inView(QTableView* table, const DocumentID& id) const
    {
        const int top = qMax(0, table->rowAt(0));
        int bottom = table->rowAt(table->viewport()->height() - 1);
        if (bottom < 0)
            bottom = mModel->rowCount() - 1;
        for (int row = top; row <= bottom; ++row) {
            if (mModel->documentId(row) == id)
                return table->selectionModel()->isRowSelected(row, QModelIndex());
        }
        return false;
    }

    void begin()
    {
        mResetsBefore = mResets;
        mFinishedBefore = mFinished;
        mCapture.reset(new StatementCapture(mHandle));
        mCapture->start();
        mTimer.start();
    }

    void step(const QString& what, const std::function<void()>& last, const std::function<bool()>& shown)
    {
        begin();
        last();
        finish(what, shown);
    }

    // Until the new result is painted (and `shown` holds, when given).
    void finish(const QString& what, const std::function<bool()>& shown)
    {
        const QDeadlineTimer deadline(MERCHANT_GIVE_UP_MS);
        const auto replaced = [this]() { return mResets > mResetsBefore || mFinished > mFinishedBefore; };
        bool done = false;
        while (!done && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            if (replaced() && (!shown || shown())) {
                waitForPaint(mCounter);
                done = true;
            }
        }
        const double ms = mTimer.nsecsElapsed() / 1e6;
        mStall.stop();
        mCapture->stop();
        // The rest read and counted before the raw SQL is replayed: the two don't share the file.
        waitForReading(mModel);
        processEventsUntil([this]() { return mModel->isCounted(); });
        const double raw = replayStatements(mHandle, mCapture->statements());
        forgetReplayedMatches(mHandle, mCapture->statements());
        report(what, ms, raw, int(mCapture->statements().size()), done, done ? QString() : QStringLiteral("not shown"));
    }

    void report(const QString& what, double ms, double raw, int statements, bool done, const QString& why)
    {
        const QString load = sortPagesLoad();
        const double target = load.section(QLatin1Char(' '), 0, 0).toDouble() <= 4 ? MERCHANT_TARGET_MS
                                                                                   : MERCHANT_LOADED_TARGET_MS;
        const bool kept = done && ms <= target && mStall.longestMs() <= STALL_TARGET_MS;
        mMet = mMet && kept;
        std::printf("  %-58s shown %8.1f ms (target %.0f), raw SQL %8.1f ms (%d statements), longest stall %6.1f ms, "
                    "%d rows %s%s; load %s\n",
                    qPrintable(what), ms, target, raw, statements, mStall.longestMs(), mModel->totalRowCount(),
                    kept ? "met" : "MISSED", why.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + why + QLatin1Char(')')),
                    qPrintable(load));
        std::fflush(stdout);
    }

    NexaDBView* mView;
    PaintCounter& mCounter;
    DBViewModel* mModel;
    sqlite3* mHandle;
    QObject mWatch;
    GuiStall mStall;
    QElapsedTimer mTimer;
    QScopedPointer<StatementCapture> mCapture;
    int mResets = 0;
    int mResetsBefore = 0;
    int mFinished = 0;
    int mFinishedBefore = 0;
    bool mMet = true;
};
