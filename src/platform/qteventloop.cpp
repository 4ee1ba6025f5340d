#include "platform/qteventloop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

class QtLoopTimer : public LoopTimer
{
public:
    QtLoopTimer(int intervalMs, std::function<void()> tick)
    {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    }
    void setInterval(int intervalMs) override { m_timer.setInterval(intervalMs); }
    int interval() const override { return m_timer.interval(); }
    void setEnabled(bool enabled) override
    {
        if (enabled)
            m_timer.start();
        else
            m_timer.stop();
    }
    bool isEnabled() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

QtEventLoop::QtEventLoop(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        m_clock = [elapsed] { return std::int64_t(elapsed->elapsed()); };
    }
}

std::int64_t QtEventLoop::nowMs() const
{
    return m_clock();
}

void QtEventLoop::runUntil(std::int64_t deadlineMs)
{
    while (!m_interrupted) {
        // The clock is read once: a thread held up between two readings would otherwise
        // find the deadline passed only at the second, and start no wake at all.
        const std::int64_t remainingMs = deadlineMs - nowMs();
        if (remainingMs < 0)
            return;
        QEventLoop loop;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        bool woken = false;
        QObject::connect(&wake, &QTimer::timeout, &loop, [&] {
            woken = true;
            loop.quit();
        });
        wake.start(int(std::min<std::int64_t>(remainingMs + 1, std::numeric_limits<int>::max())));
        m_running.append(&loop);
        loop.exec();
        m_running.removeAll(&loop);
        // Neither the deadline nor interrupt() ended it: the application is quitting, which
        // ends every loop and returns a new one at once. Waiting on would spin; the program
        // is shutting down, as after interrupt().
        if (!woken && !m_interrupted)
            m_interrupted = true;
    }
}

void QtEventLoop::interrupt()
{
    m_interrupted = true;
    for (const QPointer<QObject> &loop : qAsConst(m_running)) {
        if (loop)
            static_cast<QEventLoop *>(loop.data())->quit();
    }
}

std::unique_ptr<LoopTimer> QtEventLoop::createTimer(int intervalMs, std::function<void()> tick)
{
    return std::make_unique<QtLoopTimer>(intervalMs, std::move(tick));
}

void QtEventLoop::post(std::function<void()> event, int delayMs)
{
    QTimer::singleShot(delayMs, &m_context, std::move(event));
}
