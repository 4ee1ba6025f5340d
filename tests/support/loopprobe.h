#pragma once

#include "passtimes.h"

#include <QElapsedTimer>
#include <QTimer>

// For the benchmarks on the real event loop: the gaps between the ticks of a 1 ms timer
// in this thread's event loop, nested loops included, for as long as it lives. The longest
// gap is the longest the window's loop went without answering.
class LoopProbe
{
public:
    LoopProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_gaps.add(m_sinceTick.nsecsElapsed());
            m_sinceTick.start();
        });
        m_sinceTick.start();
        m_timer.start(1);
    }

    const PassTimes &gaps() const { return m_gaps; }
    // Starts a new count: the gaps from now on.
    void restart() { m_gaps = PassTimes(); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    PassTimes m_gaps;
};
