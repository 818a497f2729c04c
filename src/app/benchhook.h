#pragma once

// The start-up benchmark (bench/startup) runs the program with
// ZENTU_BENCH_EXIT_ON_SHOW set to the CLOCK_MONOTONIC time, in nanoseconds,
// at which it started the process. The program then prints how long it took
// until its first window was exposed and painted, and ends. Without the
// variable nothing here runs. The minimal window program of the benchmark
// includes this same header, so both measure alike.

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace BenchHook {

class ExitOnShow : public QObject
{
public:
    explicit ExitOnShow(long long startNs, QObject *parent)
        : QObject(parent)
        , m_startNs(startNs)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                m_seen = true;
                // Queued, so that it runs once the expose has been painted.
                QMetaObject::invokeMethod(this, &ExitOnShow::report, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        // QByteArray::number, not printf: the application has set the C
        // library's locale, and the driver reads a decimal point.
        const QByteArray line = "ZENTU_BENCH shown " + QByteArray::number((nowNs - m_startNs) / 1e6, 'f', 3) + " ms\n";
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    const long long m_startNs;
    bool m_seen = false;
};

// Call right after the application object is made.
inline void installIfRequested()
{
    const QByteArray start = qgetenv("ZENTU_BENCH_EXIT_ON_SHOW");
    if (start.isEmpty())
        return;
    QCoreApplication::instance()->installEventFilter(
            new ExitOnShow(start.toLongLong(), QCoreApplication::instance()));
}

} // namespace BenchHook
