/*
 * Sums a process tree's CPU ticks from /proc, and samples that sum twice to get a load.
 */
#include "ProcessCpu.h"

#include "TestSupport.h"

#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace bench {
qint64 cpuTicksOfTree(qint64 pid)
{
    qint64 ticks = 0;
    for (qint64 process : test_support::processTree(pid)) {
        QFile stat(u"/proc/%1/stat"_s.arg(process));
        // A process may have ended since it was listed; it then adds nothing.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // Fields after the command name, which is in parentheses and may hold spaces.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Index 0 is field 3, the state, so 11 and 12 are utime and stime; a missing field counts
        // as 0.
        ticks += fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    return ticks;
}

double cpuPercentOfTree(qint64 pid, int seconds)
{
    const qint64 before = cpuTicksOfTree(pid);
    test_support::pause(seconds * 1000);
    // At 100 ticks a second, 250 ticks over 10 s give 25; several busy cores can exceed 100.
    return 100.0 * double(cpuTicksOfTree(pid) - before) / double(sysconf(_SC_CLK_TCK) * seconds);
}

} // namespace bench
