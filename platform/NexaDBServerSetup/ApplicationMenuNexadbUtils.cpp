/*
 * Builds the menu entries for a project's shop server and runs what they start. The insert methods
 * share one helper that creates the action and ties its trigger to a lambda; where a lambda needs
 * the project, it asks for it at the click, not when the menu is built. Install and join open a
 * wizard and the two management entries open a dialog, while repair and detach are static methods
 * that check the connection before doing anything else. Repair has the longest path: wallet
 * connection, admin password, the operation under a progress dialog, then a count of the rows
 * still waiting.
 */
#include "ApplicationMenuNexadbUtils.h"

#include "AuthenticationWidget.h"
#include "BaseThreadSynchroGlobal.h"
#include "ChangeLogWriter.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "Errorable.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "ServerInstallOperation.h"
#include "ServerManagementDialog.h"
#include "ThreadWorkerDialog.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <climits>

namespace {

QString tr(const char* text)
{
    return ApplicationMenuNexadbUtils::tr(text);
}

// Slot is a template parameter so that a capturing lambda can be passed straight to connect.
template <typename Slot>
QAction* addAction(QMenu* menu, QWidget* widget, const QString& text, const char* name, Slot slot)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // With `widget` as the context object, Qt drops the connection when the widget is destroyed,
    // so a lambda that captured the pointer can't run after that.
    QObject::connect(action, &QAction::triggered, widget, slot);
    return action;
}

// The project's server connection with its passwords; false (the merchant told) when there is none.
bool connexionOf(QWidget* parent, Project* project, ServerSettings& settings)
{
    // A null project and an unconnected one get the same message, so callers may pass
    // Project::instance() unchecked and can use `project` freely once this returns true.
    if (!project || !project->isConnectedToCloud()) {
        MessageBoxDravo::warning(parent, QString(), ApplicationMenuNexadbUtils::tr("The project is not connected to a server."), QMessageBox::Ok);
        return false;
    }
    ConnexionWalletManager wallet;
    // The project holds the id of its connection; the wallet turns that id into the full settings.
    // `settings` is to be used only after a true return.
    if (!wallet.load(project->nexaDBInformation().connexionId(), settings)) {
        MessageBoxDravo::warning(parent, QString(),
                                 ApplicationMenuNexadbUtils::tr("The server connection of the project can't be read from the wallet: %1")
                                     .arg(wallet.errorString()),
                                 QMessageBox::Ok);
        return false;
    }
    return true;
}

// Runs a wizard of the project's server, `questionDetach` asked first when it is connected.
template <typename WizardDialog>
void runWizard(QWidget* parent, const QString& questionDetach)
{
    WizardDialog wizard(parent);
    wizard.setQuestionDetach(questionDetach);
    wizard.exec();
}

} // namespace

QAction* ApplicationMenuNexadbUtils::insertCloudifyAction(QMenu* menu, QWidget* widget, const QString& questionDetach)
{
    // `questionDetach` is captured by value because the click comes long after this method has
    // returned.
    return addAction(menu, widget, tr("Install the shop on a server..."), "actionCloudify", [widget, questionDetach] {
        // The check-up of a synchronisation comes first: a shop that is not ready is not installed.
        Project* project = Project::instance();
        // The check-up applies to an open project only: with none open, the wizard starts
        // directly.
        if (project && project->isOpen() && !project->checkValidityProjectToSynchronize(widget))
            return;
        runWizard<WizardInstallDialog>(widget, questionDetach);
    });
}

QAction* ApplicationMenuNexadbUtils::insertWalletManagementAction(QMenu* menu, QWidget* widget)
{
    return addAction(menu, widget, tr("Server connections..."), "actionWallet", [widget] {
        ConnexionWalletDialog wallet(widget, ConnexionWalletDialog::ModeManage);
        wallet.exec();
    });
}

QAction* ApplicationMenuNexadbUtils::insertNexadbServerManagementAction(QMenu* menu, QWidget* widget)
{
    return addAction(menu, widget, tr("Shop server..."), "actionServerManagement", [widget] {
        ServerManagementDialog dialog(widget);
        dialog.exec();
    });
}

QAction* ApplicationMenuNexadbUtils::insertRepairSystemFilesAction(QMenu* menu, QWidget* widget)
{
    return addAction(menu, widget, tr("Repair the shop's system files"), "actionRepairSystemFiles",
                     [widget] { repairSystemFiles(widget, Project::instance()); });
}

QAction* ApplicationMenuNexadbUtils::insertJoinCloudAction(QMenu* menu, QWidget* widget, const QString& questionDetach)
{
    return addAction(menu, widget, tr("Join a shop installed on a server..."), "actionJoinCloud",
                     [widget, questionDetach] { runWizard<WizardJoinDialog>(widget, questionDetach); });
}

QAction* ApplicationMenuNexadbUtils::insertDetachFromCloudAction(QMenu* menu, QWidget* widget)
{
    return addAction(menu, widget, tr("Detach the project from its server"), "actionDetachFromCloud",
                     [widget] { detachFromCloud(widget, Project::instance()); });
}

void ApplicationMenuNexadbUtils::repairSystemFiles(QWidget* parent, Project* project)
{
    ServerSettings settings;
    if (!connexionOf(parent, project, settings))
        return;
    QString password = settings.adminPassword();
    // The dialog appears only when the wallet gave no password, as && stops at the first false
    // operand. Cancelling it ends the repair before any operation is created.
    if (password.isEmpty() && !AuthenticationWidget::askPassword(parent, settings.publicFullAdress(), password))
        return;
    // The password is passed beside the settings because one typed in the dialog is never written
    // back into `settings`. The operation lives in this function, which still reads its error,
    // file list and startedAfresh() after the progress dialog has closed.
    ServerInstallOperation operation(settings, project, password);
    QMap<QString, QVariant> result;
    ThreadWorkerDialog progress(parent, tr("Repair the shop's system files"));
    progress.exec(result, [&operation](QMap<QString, QVariant>& out, ThreadWorker* worker) {
        // The direct connection runs the lambda in the thread that emits stepChanged, at the
        // moment of the step, instead of queueing it for the worker object's own thread. The
        // worker as context ends the connection with it.
        QObject::connect(&operation, &ServerInstallOperation::stepChanged, worker,
                         [worker](const QString& step) { worker->emitThreadProgress(step); }, Qt::DirectConnection);
        out[QStringLiteral("done")] = operation.run();
    });
    // A missing "done" gives an invalid QVariant, which reads as false, so work that never reached
    // its result is reported as a failure too.
    if (!result.value(QStringLiteral("done")).toBool()) {
        MessageBoxDravo::warning(parent, QString(), tr("The shop's system files could not be repaired: %1").arg(operation.errorMessage()),
                                 QMessageBox::Ok);
        return;
    }
    const int sent = operation.uploadedFiles().size();
    QString text = ApplicationMenuNexadbUtils::tr("The shop's system files are repaired: %n file(s) sent again.", nullptr, sent);
    // The repair sends no data: what waits is told, and counted on the synchronisation tile.
    long long waiting = 0;
    // When the count fails or is zero the message keeps its first sentence alone, and the
    // synchronisation thread is not asked to recount.
    if (ChangeLogWriter::countPending(project->activeLocalDB(), waiting) && waiting > 0) {
        // The plural form %n takes an int, so the count is capped before the cast: 12 stays 12,
        // while 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a wrong number.
        const int rows = int(qMin<long long>(waiting, INT_MAX));
        text += QLatin1Char('\n')
                + (operation.startedAfresh()
                       ? ApplicationMenuNexadbUtils::tr("The shop held none of the project's data: all of it, %n row(s), waits "
                                                        "to be sent and reaches the shop with the next synchronisation.",
                                                        nullptr, rows)
                       : ApplicationMenuNexadbUtils::tr("%n row(s) of the project's data wait to be sent: they reach the shop "
                                                        "with the next synchronisation.",
                                                        nullptr, rows));
        // The project may have no synchronisation thread; the message is then shown without the
        // recount.
        if (project->threadSync())
            project->threadSync()->computeDatasToSynchronize();
    }
    MessageBoxDravo::information(parent, QString(), text, QMessageBox::Ok);
}

void ApplicationMenuNexadbUtils::detachFromCloud(QWidget* parent, Project* project)
{
    // Tested again here because the method is public and can be called with a null or unconnected
    // project.
    if (!project || !project->isConnectedToCloud()) {
        MessageBoxDravo::information(parent, QString(), tr("The project is not connected to a server."), QMessageBox::Ok);
        return;
    }
    // No is the default button, so pressing Enter by reflex leaves the project attached.
    if (MessageBoxDravo::question(parent, QString(),
                                  tr("Detach the project from its shop at %1? The shop stays on its server, but this "
                                     "project no longer synchronises with it.")
                                      .arg(project->activeWebAppUrl()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Errorable error;
    // `error` receives the reason of a failed detach. A successful one shows no message here.
    if (!project->detachFromServer(&error))
        MessageBoxDravo::warning(parent, QString(), error.errorMessage(), QMessageBox::Ok);
}
