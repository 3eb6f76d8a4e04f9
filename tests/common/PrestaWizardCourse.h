#pragma once
// The import wizard's course as the merchant clicks it: a row of a list, the wallet's
// connection chosen on the first slide, and a gate that holds the import thread in its copying
// step so that a test acts while the import surely runs.
#include "MerchantClicks.h"
#include "ModalWidgets.h"

#include "ConnexionWalletDialog.h"
#include "ThreadImportPresta.h"
#include "WizardImportPrestashopDialog.h"

#include <QAtomicInt>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSemaphore>
#include <QtTest>

#include <memory>

inline void clickRow(QListWidget* list, int row)
{
    QVERIFY(list && row < list->count());
    merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Chooses the wallet's connection named `name` on the wizard's first slide.
inline void chooseWalletConnection(WizardImportPrestashopDialog& wizard, const QString& name)
{
    onNextModal<ConnexionWalletDialog>([name](ConnexionWalletDialog* wallet) {
        const ModalInHand hand(wallet);
        auto* list = wallet->findChild<QListWidget*>(QStringLiteral("connexions"));
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchStartsWith);
        QVERIFY(!items.isEmpty());
        clickRow(list, list->row(items.first()));
        merchantClick(wallet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    merchantClick(wizard.findChild<QPushButton*>(QStringLiteral("bt_choose_cloud")));
}

// Holds the import thread at its first row by row progress text ("record 12 / 300"), or with
// atRowsOf() once a share of one table's rows are written, until released or asked to stop.
struct ImportGate
{
    QSemaphore release;
    QAtomicInt held;
    QAtomicInt passed;

    static std::shared_ptr<ImportGate> on(ThreadImportPresta* worker)
    {
        auto gate = std::make_shared<ImportGate>();
        QObject::connect(
            worker, &Thread::threadProgress, worker,
            [gate, worker](const QString&, const QString& detail) {
                if (detail.contains(QLatin1Char('/')))
                    gate->hold(worker);
            },
            Qt::DirectConnection);
        return gate;
    }

    // Held once `share` of the rows of the remote table `tablePresta` are in the project: the
    // import then has its earlier tables and part of this one written, not yet committed.
    static std::shared_ptr<ImportGate> atRowsOf(ThreadImportPresta* worker, const QString& tablePresta, qreal share)
    {
        auto gate = std::make_shared<ImportGate>();
        auto inTable = std::make_shared<bool>(false);
        // The row by row texts are thinned out; each table's first comes, and its rows' shares.
        QObject::connect(
            worker, &Thread::threadProgress, worker,
            [inTable, tablePresta](const QString& title, const QString&) {
                *inTable = title.endsWith(QLatin1Char(' ') + tablePresta);
            },
            Qt::DirectConnection);
        QObject::connect(
            worker, qOverload<qreal>(&ThreadImportPresta::subProgress), worker,
            [gate, worker, inTable, share](qreal done) {
                if (*inTable && done >= share)
                    gate->hold(worker);
            },
            Qt::DirectConnection);
        return gate;
    }

private:
    // On the import's thread.
    void hold(ThreadImportPresta* worker)
    {
        if (passed.loadAcquire())
            return;
        held.storeRelease(1);
        while (!release.tryAcquire(1, 20) && !worker->isInterruptionRequested()) {
        }
        passed.storeRelease(1);
    }
};
