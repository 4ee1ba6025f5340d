#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

// For the benchmarks that say how long the window stops answering: the durations of many
// passes, and what the machine alone does to a thread in the same run.

// Durations of any number of passes in a fixed 58 KiB: the count, the mean and the longest
// exactly, and percentiles to within 1 % (a histogram of 128 steps per doubling), so that timing
// ten million passes adds nothing to the memory a benchmark reports.
class PassTimes
{
public:
    void add(qint64 ns)
    {
        ns = std::max<qint64>(ns, 0);
        ++m_counts[bucketOf(ns)];
        ++m_count;
        m_totalNs += ns;
        m_longestNs = std::max(m_longestNs, ns);
    }

    qint64 count() const { return m_count; }
    qint64 longestNs() const { return m_longestNs; }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    double meanMs() const { return m_count ? double(m_totalNs) / double(m_count) / 1e6 : 0; }

    // The duration that `fraction` of the passes did not exceed: the top of its step,
    // never above the longest. 0 without passes.
    qint64 percentileNs(double fraction) const
    {
        const auto rank = qint64(std::ceil(fraction * double(m_count)));
        qint64 seen = 0;
        for (int bucket = 0; bucket < kBuckets; ++bucket) {
            seen += m_counts[bucket];
            if (seen >= rank && seen > 0)
                return std::min(topOf(bucket), m_longestNs);
        }
        return m_longestNs;
    }
    double p99Ms() const { return double(percentileNs(0.99)) / 1e6; }

private:
    // Below 256 ns one step per nanosecond; above, 128 steps per doubling.
    static constexpr int kExact = 256;
    static constexpr int kSteps = 128;
    static constexpr int kBuckets = kExact + (63 - 8) * kSteps;

    static int bucketOf(qint64 ns)
    {
        if (ns < kExact)
            return int(ns);
        const int power = 63 - __builtin_clzll(quint64(ns)); // 8 or more
        return kExact + (power - 8) * kSteps + int((ns >> (power - 7)) & (kSteps - 1));
    }
    static qint64 topOf(int bucket)
    {
        if (bucket < kExact)
            return bucket;
        const int power = 8 + (bucket - kExact) / kSteps;
        const qint64 step = qint64(1) << (power - 7);
        return (kSteps + (bucket - kExact) % kSteps) * step + step - 1;
    }

    std::array<qint64, kBuckets> m_counts{};
    qint64 m_count = 0;
    qint64 m_totalNs = 0;
    qint64 m_longestNs = 0;
};

// A bare loop beside the benchmark: a thread of its own that sleeps 1 ms, again and again,
// from its construction until stop(), and times the gap between its wake-ups. It asks for
// nothing else, so its longest gap is what the machine did to every thread meanwhile (the
// scheduler, other processes, a paused virtual machine): a pass of the benchmark as long
// as that says nothing about the program.
class BareLoop
{
public:
    BareLoop()
        : m_thread([this] {
              using Clock = std::chrono::steady_clock;
              Clock::time_point last = Clock::now();
              while (!m_stop.load(std::memory_order_relaxed)) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const Clock::time_point now = Clock::now();
                  m_gaps.add(
                      std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count());
                  last = now;
              }
          })
    {
    }
    ~BareLoop() { stop(); }
    BareLoop(const BareLoop &) = delete;
    BareLoop &operator=(const BareLoop &) = delete;

    // Ends the loop; its gaps are complete from then on.
    const PassTimes &stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_gaps;
    }

private:
    PassTimes m_gaps; // written by the thread until stop() has joined it
    std::atomic<bool> m_stop{false};
    std::thread m_thread; // last: it starts once the members above exist
};
