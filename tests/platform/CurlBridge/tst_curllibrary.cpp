#include "TestRegistry.h"

#include "CryptoLibrary.h"
#include "CurlLibrary.h"
#include "HTTPCurl.h"
#include "LoopbackPorts.h"
#include "SecretStore.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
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
    const quint16 closedPort = loopback::freeLoopbackPort();
    if (closedPort == 0)
        return 4;
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);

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

bool cryptoLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcrypto.so");
}

// In a process of its own: libcrypto is not mapped before SecretStore first seals; four threads
// then seal and open a secret at once, each with its own key.
int runFirstSeals(int, char**)
{
    if (CryptoLibrary::isLoaded() || cryptoLibraryMapped())
        return 3;
    std::vector<int> opened(4, 0);
    std::vector<std::unique_ptr<QThread>> threads;
    for (size_t i = 0; i < opened.size(); ++i) {
        threads.emplace_back(QThread::create([&opened, i] {
            const QByteArray key = SecretStore::randomBytes(SecretStore::KEY_SIZE);
            const QByteArray secret = QByteArray("secret of thread ") + QByteArray::number(int(i));
            const QByteArray sealed = SecretStore::seal(key, secret);
            QByteArray plain;
            opened[i] = key.size() == SecretStore::KEY_SIZE && !sealed.contains(secret)
                && SecretStore::open(key, sealed, plain) && plain == secret
                && !SecretStore::open(SecretStore::randomBytes(SecretStore::KEY_SIZE), sealed, plain);
        }));
    }
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        thread->wait();
    for (int ok : opened) {
        if (!ok)
            return 4;
    }
    QString reason;
    return SecretStore::cryptoReady(&reason) && reason.isEmpty() && CryptoLibrary::isLoaded() && cryptoLibraryMapped()
        ? 0
        : 5;
}

// In a process of its own: a thread still sealing secrets when the program exits, as a worker
// thread may be when the merchant quits. Exiting must not tear libcrypto down under it.
int runSealingAtExit(int, char**)
{
    static std::atomic<int> sealed { 0 };
    std::thread([] {
        const QByteArray key = SecretStore::randomBytes(SecretStore::KEY_SIZE);
        for (;;) {
            QByteArray plain;
            if (SecretStore::open(key, SecretStore::seal(key, QByteArray("secret")), plain))
                ++sealed;
        }
    }).detach();
    while (sealed < 100)
        QThread::usleep(100);
    return 0;
}

// Runs the child entry name in a process of its own; empty when it ended with 0, else why not.
QString runLoadingChild(const QString& name)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), name);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(60000))
        return QStringLiteral("%1 did not finish").arg(name);
    const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return QString();
    return QStringLiteral("%1: exit %2: %3").arg(name).arg(child.exitCode()).arg(output);
}

} // namespace

TM_REGISTER_CHILD(curlFirstTransfers, runFirstTransfers);
TM_REGISTER_CHILD(cryptoFirstSeals, runFirstSeals);
TM_REGISTER_CHILD(sealingAtExit, runSealingAtExit);

// libcurl and libcrypto are loaded by their first use, not with the program.
class TestCurlLibrary : public QObject
{
    Q_OBJECT

private slots:
    // libcurl is loaded by the first transfer, and threads making their first transfers together
    // all get it.
    void loadedByFirstTransfer()
    {
        const QString failure = runLoadingChild(QStringLiteral("curlFirstTransfers"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // libcrypto is loaded by SecretStore's first sealing, and threads sealing together all get it.
    void cryptoLoadedByFirstSeal()
    {
        const QString failure = runLoadingChild(QStringLiteral("cryptoFirstSeals"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The program exits cleanly while another thread is still using libcrypto, or has just ended
    // and is releasing its share of it.
    void exitWhileSealing()
    {
        for (int run = 0; run < 20; ++run) {
            const QString failure = runLoadingChild(QStringLiteral("sealingAtExit"));
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }
};

TM_REGISTER_TEST(TestCurlLibrary);
#include "tst_curllibrary.moc"
