#pragma once
// Servers on 127.0.0.1 for the transport tests, each in a temporary folder of its own and
// stopped by its own process: an FTP server (pyftpdlib) and a small HTTP server written in
// Python whose paths answer as the tests need (see kHttpScript).
#include "LoopbackPorts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace loopback {

inline const char* python() { return "/usr/bin/python3"; }

// /echo: the method, the X-Test header and the body back; /error: status 500; /slow: an
// answer after 5 s; /big: 2 MB with a length; /bigstream: 2 MB without one; /flaky...: the
// first request of each path gets no answer at all, later ones "second"; /count?<path>: how
// many requests that path got; /peer: the client's port (one per connection).
inline const char* kHttpScript = R"PY(
import sys, time, threading
from http.server import ThreadingHTTPServer, BaseHTTPRequestHandler
counts = {}
lock = threading.Lock()
class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body are written apart: without this, each answer waits for the delayed ACK.
    disable_nagle_algorithm = True
    def log_message(self, *args):
        pass
    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def serve(self, body):
        path, _, query = self.path.partition("?")
        with lock:
            counts[path] = counts.get(path, 0) + 1
            count = counts[path]
        if path == "/echo":
            self.answer(200, (self.command + " " + self.headers.get("X-Test", "") + " ").encode() + body)
        elif path == "/error":
            self.answer(500, b"broken")
        elif path == "/slow":
            time.sleep(5)
            self.answer(200, b"late")
        elif path == "/big":
            self.answer(200, b"x" * (2 * 1024 * 1024))
        elif path == "/bigstream":
            self.close_connection = True
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            for _ in range(32):
                self.wfile.write(b"y" * 65536)
        elif path.startswith("/flaky"):
            if count == 1:
                self.close_connection = True
                return
            self.answer(200, b"second")
        elif path == "/peer":
            self.answer(200, str(self.client_address[1]).encode())
        elif path == "/count":
            with lock:
                self.answer(200, str(counts.get(query, 0)).encode())
        else:
            self.answer(404, b"none")
    def do_GET(self):
        self.serve(b"")
    def do_POST(self):
        self.serve(self.rfile.read(int(self.headers.get("Content-Length", "0"))))
server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

inline bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(1000);
}

class Process
{
public:
    ~Process() { stop(); }
    void stop()
    {
        if (!mProcess)
            return;
        mProcess->kill(); // its own pid only
        mProcess->waitForFinished(10000);
        mProcess.reset();
    }
    QProcess* start(const QStringList& arguments)
    {
        stop();
        mProcess.reset(new QProcess);
        mProcess->start(QString::fromLatin1(python()), arguments);
        mProcess->waitForStarted(10000);
        return mProcess.get();
    }
    QProcess* get() const { return mProcess.get(); }

private:
    std::unique_ptr<QProcess> mProcess;
};

class HttpServer
{
public:
    bool start(QString* why)
    {
        if (!QFile::exists(QString::fromLatin1(python()))) {
            *why = QStringLiteral("/usr/bin/python3 is not installed");
            return false;
        }
        QFile script(mDir.filePath(QStringLiteral("server.py")));
        if (!mDir.isValid() || !script.open(QIODevice::WriteOnly) || script.write(kHttpScript) < 0) {
            *why = QStringLiteral("can't write the server script");
            return false;
        }
        script.close();
        QProcess* process = mProcess.start({script.fileName()});
        // The first line is the port it listens on.
        QElapsedTimer timer;
        timer.start();
        while (!process->canReadLine() && timer.elapsed() < 30000 && process->state() != QProcess::NotRunning)
            process->waitForReadyRead(500);
        mPort = quint16(process->readLine().trimmed().toUInt());
        if (mPort == 0 || !answers(mPort)) {
            *why = QStringLiteral("the HTTP server does not start: ") + QString::fromLocal8Bit(process->readAllStandardError());
            mProcess.stop();
            return false;
        }
        return true;
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(mPort).arg(path); }

private:
    QTemporaryDir mDir;
    Process mProcess;
    quint16 mPort = 0;
};

class FtpServer
{
public:
    static QString user() { return QStringLiteral("merchant"); }
    static QString password() { return QStringLiteral("s3cret-Pass"); }

    bool start(QString* why)
    {
        QDir().mkpath(root());
        for (int attempt = 0; attempt < 5; ++attempt) {
            mPort = freeLoopbackPort();
            if (mPort == 0)
                continue;
            QProcess* process = mProcess.start({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                                                QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(mPort),
                                                QStringLiteral("-d"), root(), QStringLiteral("-u"), user(),
                                                QStringLiteral("-P"), password(), QStringLiteral("-w")});
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 30000 && process->state() != QProcess::NotRunning) {
                if (answers(mPort))
                    return true;
                process->waitForFinished(100); // also notices an early exit
            }
            *why = QStringLiteral("pyftpdlib does not start (package python3-pyftpdlib): ")
                   + QString::fromLocal8Bit(process->readAllStandardError().right(1000));
            mProcess.stop();
        }
        return false;
    }
    QString root() const { return mDir.filePath(QStringLiteral("ftp")); }
    // The folder above the FTP root, where nothing may land.
    QString outside() const { return mDir.path(); }
    quint16 port() const { return mPort; }

private:
    QTemporaryDir mDir;
    Process mProcess;
    quint16 mPort = 0;
};

} // namespace loopback
