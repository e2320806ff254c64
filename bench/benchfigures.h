#pragma once

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

// The value below which the share p (0 to 1) of the values lie.
inline double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

// Seconds the process has spent on a processor, over all its threads, from
// the scheduler's own nanoseconds: the tick counts of /proc/PID/stat are too
// coarse for a process that mostly sleeps.
inline double processorSeconds(qint64 pid)
{
    double seconds = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            seconds += double(schedstat.readAll().split(' ').value(0).toLongLong()) / 1e9;
    }
    return seconds;
}
