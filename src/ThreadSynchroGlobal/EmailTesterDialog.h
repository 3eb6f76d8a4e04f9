#pragma once
// Asks for a recipient and has the shop's server send it a test e-mail with the e-mail settings
// being edited (EmailTester, on a worker thread), then shows the outcome; gives up after
// TIMEOUT_SECONDS.
//
// The worker (GenericThread) has no parent and owns the tester: it frees both itself when the
// call ends. A time-out, Cancel or the dialog's destruction only stop listening to it and ask it
// to stop, so the dialog may go at once while a call is still under way; its late result is not
// shown.
//
// Before an SMTP password goes to a plain "http://" shop, the merchant is warned and asked.
#include "Dialog.h"
#include "GenericThread.h"
#include "SendEmailSettings.h"
#include "SynchroProcessCommon.h"

#include <QPointer>
#include <QVariant>

class EmailTester;
class LoaderWidget;
class LocalSqlDatabase;
class WebServiceSettings;
namespace Ui {
class EmailTesterDialog;
}

class EmailTesterDialog : public Dialog
{
    Q_OBJECT
public:
    static const int TIMEOUT_SECONDS = 10;

    // `thread` is not used.
    EmailTesterDialog(QWidget* parent, Thread* thread, QString shopMail, SendEmailSettings settings,
                      SynchroProcessCommon::ContextOperation context, const WebServiceSettings& webSettings,
                      const LocalSqlDatabase* database);
    ~EmailTesterDialog() override;

    // The worker of the test under way (null when none is, or after a time-out or Cancel).
    GenericThread* worker() const { return mThread.data(); }

public slots:
    void onAcceptepClicked();
    void onSendFinished(QVariant res);
    void reject() override;

private:
    void onTimeout();
    // Stops listening to the worker and asks it to stop; it frees itself when its call ends.
    void releaseWorker();
    void setTesting(bool testing);

    Ui::EmailTesterDialog* mUi;
    EmailTester* mTester; // until handed to the worker
    LoaderWidget* mLoader;
    QPointer<GenericThread> mThread;
    const LocalSqlDatabase* mDatabase;
    QString mShopUrl;
    bool mSendsPassword;
    int mTimeoutSeconds = TIMEOUT_SECONDS;
};
