#pragma once
// Ports of 127.0.0.1 for the servers tests start, chosen so that parallel test programs
// never pick the same one: below the kernel's range for outgoing connections (no client
// socket of any program can be given them), each held by a lock file for as long as the
// test program runs, and free to bind when handed out.
#include <QByteArray>
#include <QFile>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace loopback {

// The first port the kernel gives to outgoing connections (32768 when unknown).
inline quint16 firstEphemeralPort()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (!range.open(QIODevice::ReadOnly))
        return 32768;
    const uint first = range.readAll().simplified().split(' ').value(0).toUInt();
    return first > 12000 && first <= 65535 ? quint16(first) : 32768;
}

inline bool bindsOnLoopback(quint16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return bound;
}

// A port of 127.0.0.1 that nothing listens on and that no other test program will be given
// (0 when none can be had). Its lock is kept until the program ends.
inline quint16 freeLoopbackPort()
{
    static std::mt19937 random(std::random_device {}() ^ unsigned(getpid()));
    const quint16 below = firstEphemeralPort();
    const quint16 lowest = 10000;
    const QByteArray folder = "/tmp/tessaline-test-ports";
    if (mkdir(folder.constData(), 0777) == 0)
        chmod(folder.constData(), 01777); // shared by every user's tests
    std::uniform_int_distribution<int> pick(lowest, below - 1);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const quint16 port = quint16(pick(random));
        const QByteArray lockPath = folder + '/' + QByteArray::number(port);
        const int lock = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock < 0)
            continue;
        if (flock(lock, LOCK_EX | LOCK_NB) != 0 || !bindsOnLoopback(port)) {
            close(lock);
            continue;
        }
        return port; // `lock` stays open: the port stays ours
    }
    return 0;
}

} // namespace loopback
