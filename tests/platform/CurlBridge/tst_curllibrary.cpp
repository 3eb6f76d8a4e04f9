#include "TestRegistry.h"

#include "CurlLibrary.h"
#include "HTTPCurl.h"

#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

bool curlMapped()
{
    void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// In a process of its own: libcurl is not mapped before the first transfer; four threads then
// make their first transfer at once (to a closed port), and each gets libcurl's own answer.
int runFirstTransfers(int, char**)
{
    if (CurlLibrary::isLoaded() || curlMapped())
        return 3;
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 4;
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
    probe.close();

    std::vector<QString> errors(4);
    std::vector<std::unique_ptr<QThread>> threads;
    for (QString& error : errors) {
        threads.emplace_back(QThread::create([&error, url] {
            HTTPCurl http;
            CurlClient::Options options;
            options.retries = 0;
            http.setOptions(options);
            QByteArray body;
            error = http.getData(url, body) ? QStringLiteral("answered") : http.errorMessage();
        }));
    }
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        thread->wait();
    for (const QString& error : errors)
        std::printf("%s\n", qPrintable(error));
    std::fflush(stdout);
    for (const QString& error : errors) {
        if (!error.contains(QStringLiteral("(error %1)").arg(int(CURLE_COULDNT_CONNECT))))
            return 5;
    }
    return CurlLibrary::isLoaded() && curlMapped() ? 0 : 6;
}

} // namespace

TM_REGISTER_CHILD(curlFirstTransfers, runFirstTransfers);

class TestCurlLibrary : public QObject
{
    Q_OBJECT

private slots:
    // libcurl is loaded by the first transfer, not with the program, and threads making their
    // first transfers together all get it.
    void loadedByFirstTransfer()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("curlFirstTransfers"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(output)));
    }
};

TM_REGISTER_TEST(TestCurlLibrary);
#include "tst_curllibrary.moc"
