#pragma once
// The process's peak resident memory, as the benchmarks print it.
#include <QByteArray>
#include <QFile>

// VmHWM of /proc/self/status in kB; -1 when it cannot be read.
inline long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
