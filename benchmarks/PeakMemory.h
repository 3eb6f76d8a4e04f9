#pragma once
// The process's peak resident memory, as the benchmarks print it.
#include <QByteArray>
#include <QFile>

// A line of /proc/self/status ("VmHWM:", "VmRSS:") in kB; -1 when it cannot be read.
inline long statusMemoryKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The process's peak resident memory (VmHWM) in kB; -1 when it cannot be read.
inline long peakMemoryKb()
{
    return statusMemoryKb("VmHWM:");
}

// The process's resident memory now (VmRSS) in kB; -1 when it cannot be read.
inline long residentMemoryKb()
{
    return statusMemoryKb("VmRSS:");
}

// Starts the peak (VmHWM) again from the resident memory now, so that the peak of one piece of
// work can be read; false when the system does not allow it.
inline bool restartPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
