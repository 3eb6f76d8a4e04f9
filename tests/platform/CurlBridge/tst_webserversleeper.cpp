#include "TestRegistry.h"

#include "WebServerOperationMsecSleeper.h"

#include <QElapsedTimer>

class TestWebServerOperationMsecSleeper : public QObject
{
    Q_OBJECT
private slots:
    // Two calls separated by ensureDelay() are never closer than the interval, counted from
    // the sleeper's making for the first wait and from the previous wait after that.
    void keepsCallsApart()
    {
        QElapsedTimer sinceMade;
        sinceMade.start();
        WebServerOperationMsecSleeper sleeper(150, QString());
        sleeper.ensureDelay();
        QVERIFY(sinceMade.elapsed() >= 150);

        QElapsedTimer sinceLastCall;
        sinceLastCall.start();
        sleeper.ensureDelay();
        QVERIFY(sinceLastCall.elapsed() >= 150);
    }
};

TM_REGISTER_TEST(TestWebServerOperationMsecSleeper);
#include "tst_webserversleeper.moc"
