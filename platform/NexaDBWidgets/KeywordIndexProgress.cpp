/*
 * Shows the filling of the keyword index as a modal dialog, driven entirely by the handler given
 * to FullTextIndexerRequester. The first unfinished count creates the dialog, later ones move its
 * bar, and a count that reaches its total deletes it.
 */
#include "KeywordIndexProgress.h"

#include "FullTextIndexerRequester.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

void KeywordIndexProgress::install()
{
    FullTextIndexerRequester::setProgressHandler([](long long done, long long total) {
        // Fillings on other threads (a synchronisation) are not shown.
        if (!qApp || QThread::currentThread() != qApp->thread())
            return;
        // Kept between calls; it turns null by itself if the parent window deletes the dialog, and
        // the next count then makes a new one.
        static QPointer<QProgressDialog> shown;
        if (done >= total) {
            delete shown.data();
            return;
        }
        if (!shown) {
            shown = new QProgressDialog(tr("Building the keyword search index..."), QString(), 0, 0,
                                        QApplication::activeWindow());
            shown->setWindowTitle(tr("Opening the project"));
            shown->setWindowModality(Qt::ApplicationModal);
            shown->setCancelButton(nullptr);
            shown->setMinimumDuration(500);
            // The dialog neither hides nor resets at its maximum: only the deletion above ends it.
            shown->setAutoClose(false);
            shown->setAutoReset(false);
        }
        // Counts beyond an int's range are shown in thousands.
        const int scale = total > 1000000000 ? 1000 : 1;
        shown->setMaximum(int(total / scale));
        shown->setValue(int(done / scale));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}
