#pragma once

// Figures every benchmark prints beside its own: the machine's load, a process's resident
// memory and processor time, and the median of a series.

#include <QFile>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tavrinox::bench {

// The 1, 5 and 15 minute load averages, "?" where they cannot be read.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

// Resident memory of a process in MiB; -1 where it cannot be read.
inline double residentMebibytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

// Processor time a process has used so far, all its threads (ended ones too) and both user and
// system time, in ms (the kernel counts it in clock ticks, 10 ms here); -1 where it cannot be read.
inline double cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The name (field 2) may hold spaces: fields are counted after its closing parenthesis.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return -1;
    }
    const double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The median; -1 for an empty series, which no figure can be.
// A thread's time on a processor and its time runnable but waiting for one (the kernel's
// scheduler statistics, in nanoseconds): how much of a stall was work and how much was the load.
struct ThreadSchedule {
    double runningMs = -1;
    double waitingMs = -1;
};

inline ThreadSchedule threadSchedule(qint64 pid, qint64 tid)
{
    QFile stat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> fields = stat.readAll().trimmed().split(' ');
    if (fields.size() < 2) {
        return {};
    }
    return {fields[0].toDouble() / 1e6, fields[1].toDouble() / 1e6};
}

inline double median(std::vector<double> values)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace tavrinox::bench
