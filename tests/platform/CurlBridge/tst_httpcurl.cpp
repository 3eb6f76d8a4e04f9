#include "MissingPart.h"
#include "TestRegistry.h"

#include "LoopbackServers.h"

#include "HTTPCurl.h"
#include "LogUtils.h"

#include <QSignalSpy>

#include <malloc.h>

#include <memory>

class TestHTTPCurl : public QObject
{
    Q_OBJECT
private:
    loopback::HttpServer mServer;
    bool mStarted = false;

    static CurlClient::Options quickRetries()
    {
        CurlClient::Options options;
        options.retryDelayMsec = 50;
        return options;
    }

private slots:
    void initTestCase()
    {
        QString why;
        mStarted = mServer.start(&why);
        if (!mStarted)
            TM_MISSING(qPrintable(QStringLiteral("no HTTP server on 127.0.0.1: ") + why));
    }

    // GET and POST reach the server with their headers and body; the Authorization value
    // never reaches the log.
    void roundTrip()
    {
        HTTPCurl http;
        QVERIFY(http.setHeader("X-Test", "hello"));
        QVERIFY(http.setHeader("Authorization", "Bearer TOPSECRET-42"));
        QByteArray body;
        QVERIFY2(http.getData(mServer.url(QStringLiteral("/echo?token=QUERYSECRET")), body), qPrintable(http.errorMessage()));
        QCOMPARE(body, QByteArray("GET hello "));
        QCOMPARE(http.HTTPResponseCode(), 200);

        const QByteArray json = "{\"name\":\"Caf\xc3\xa9\"}";
        QVERIFY2(http.postData(mServer.url(QStringLiteral("/echo")), json, body), qPrintable(http.errorMessage()));
        QCOMPARE(body, QByteArray("POST hello ") + json);

        const QString log = LogUtils::recentLines().join(QLatin1Char('\n'));
        QVERIFY(log.contains(QStringLiteral("/echo")));
        QVERIFY(!log.contains(QStringLiteral("TOPSECRET")));
        QVERIFY(!log.contains(QStringLiteral("QUERYSECRET")));
    }

    // A call that reuses connections takes the one a finished call left open, whichever thread
    // and client made it (a synchronisation's calls come each on a thread of its own); a call
    // that does not takes a new one.
    void connectionKeptForNextCall()
    {
        const auto peer = [this](bool reuse, QByteArray& port) {
            bool ok = false;
            std::unique_ptr<QThread> thread(QThread::create([&] {
                HTTPCurl http;
                http.setReusesConnections(reuse);
                ok = http.postData(mServer.url(QStringLiteral("/peer")), "{}", port);
            }));
            thread->start();
            return thread->wait(30000) && ok && !port.isEmpty();
        };
        QByteArray first;
        QByteArray second;
        QByteArray fresh;
        QVERIFY(peer(true, first) && peer(true, second) && peer(false, fresh));
        QCOMPARE(second, first);
        QVERIFY(fresh != first);
    }

    // Many calls on the pooled handles leave the heap as it was: a handle put back keeps nothing
    // of its call (each call named its cookie file to it once more, libcurl kept every entry
    // across the reset: two small blocks a call).
    void reusedHandlesKeepNothingOfTheirCalls()
    {
        const auto inUse = [] { return qint64(mallinfo2().uordblks); };
        const auto calls = [this](int count) {
            HTTPCurl http;
            http.setReusesConnections(true);
            QByteArray body;
            for (int i = 0; i < count; ++i) {
                if (!http.getData(mServer.url(QStringLiteral("/echo")), body))
                    return false;
            }
            return true;
        };
        QVERIFY(calls(200));
        const qint64 before = inUse();
        const int count = 2000;
        QVERIFY(calls(count));
        const qint64 grown = inUse() - before;
        QVERIFY2(grown < count * 8, qPrintable(QStringLiteral("%1 bytes more after %2 calls").arg(grown).arg(count)));
    }

    // A header that would add a line to the request is refused.
    void headerInjectionRefused()
    {
        HTTPCurl http;
        QVERIFY(!http.setHeader("X-Test", "a\r\nX-Other: b"));
        QVERIFY(!http.setHeader("X-Bad:Name", "a"));
        QVERIFY(http.hasError());
    }

    // From the caller's thread: the call runs on a worker and finished() comes back.
    void backgroundCall()
    {
        HTTPCurl http;
        QSignalSpy finished(&http, &CurlClient::finished);
        http.startPost(mServer.url(QStringLiteral("/echo")), "abc");
        QVERIFY(http.isRunning());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(http.responseBody(), QByteArray("POST  abc"));
        QVERIFY(!http.isRunning());
    }

    void errorStatusIsFailure()
    {
        HTTPCurl http;
        http.setOptions(quickRetries());
        QByteArray body;
        QVERIFY(!http.getData(mServer.url(QStringLiteral("/error")), body));
        QCOMPARE(http.HTTPResponseCode(), 500);
        QCOMPARE(http.errorCode(), 500);
        QVERIFY(http.errorMessage().contains(QStringLiteral("500")));
        QCOMPARE(body, QByteArray("broken"));
        QCOMPARE(http.lastAttempts(), 1);
    }

    void slowServerTimesOut()
    {
        HTTPCurl http;
        CurlClient::Options options;
        options.timeoutMsec = 1000;
        options.retries = 0;
        http.setOptions(options);
        QByteArray body;
        QVERIFY(!http.getData(mServer.url(QStringLiteral("/slow")), body));
        QVERIFY(http.lastError().is(CURLE_OPERATION_TIMEDOUT));
        QVERIFY(http.errorMessage().contains(QStringLiteral("no answer within")));
    }

    void bodyOverCapRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("with a length") << QStringLiteral("/big");
        QTest::newRow("without a length") << QStringLiteral("/bigstream");
    }
    void bodyOverCapRefused()
    {
        QFETCH(QString, path);
        HTTPCurl http;
        CurlClient::Options options = quickRetries();
        options.maxResponseBytes = 1024 * 1024;
        http.setOptions(options);
        QByteArray body;
        QVERIFY(!http.getData(mServer.url(path), body));
        QVERIFY(body.isEmpty());
        QVERIFY2(http.errorMessage().contains(QStringLiteral("larger than the limit of 1.0 MB")), qPrintable(http.errorMessage()));
        QCOMPARE(http.lastAttempts(), 1);
    }

    // The first request gets no answer: a GET is tried again, a POST is not.
    void onlyGetIsRetried()
    {
        HTTPCurl http;
        http.setOptions(quickRetries());
        QByteArray body;
        QVERIFY2(http.getData(mServer.url(QStringLiteral("/flaky-get")), body), qPrintable(http.errorMessage()));
        QCOMPARE(body, QByteArray("second"));
        QCOMPARE(http.lastAttempts(), 2);

        QVERIFY(!http.postData(mServer.url(QStringLiteral("/flaky-post")), "order", body));
        QVERIFY(http.lastError().is(CURLE_GOT_NOTHING));
        QCOMPARE(http.lastAttempts(), 1);
        QVERIFY(http.getData(mServer.url(QStringLiteral("/count?/flaky-post")), body));
        QCOMPARE(body, QByteArray("1"));
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/x");
        QTest::newRow("gopher") << QStringLiteral("gopher://127.0.0.1/");
        QTest::newRow("no host") << QStringLiteral("http:///x");
        QTest::newRow("relative") << QStringLiteral("/echo");
        QTest::newRow("line break") << QStringLiteral("http://127.0.0.1/\r\nX: y");
    }
    void refusedAddresses()
    {
        QFETCH(QString, url);
        HTTPCurl http;
        QByteArray body;
        QVERIFY(!http.getData(url, body));
        QVERIFY(http.errorMessage().contains(QStringLiteral("not a valid http")));
        QVERIFY(!http.postData(url, "x", body));
        QCOMPARE(http.HTTPResponseCode(), 0);
    }
};

TM_REGISTER_TEST(TestHTTPCurl);
#include "tst_httpcurl.moc"
