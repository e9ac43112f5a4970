// The process clock read first by several threads at once (each test runs
// in its own process, so these really are the first readings).

#include "Runtime/Core/Utilities/PlayerClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Regression: the start value was set by the first caller without any
// synchronisation, so a racing thread could read a start later than its
// own reading (a negative or huge time).
TEST(TimeSinceStartupThreaded, FirstReadingsFromManyThreadsStartOnceAndNeverGoBack)
{
    constexpr int kThreadCount = 8;
    constexpr int kReadingsPerThread = 2000;
    // Generous: the whole test takes milliseconds.
    constexpr double kPlausibleSeconds = 600.0;
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreadCount; ++t)
    {
        threads.emplace_back([&] {
            while (!go.load(std::memory_order_acquire))
            {
            }
            double previous = 0.0;
            for (int i = 0; i < kReadingsPerThread; ++i)
            {
                const double now = GetTimeSinceStartup();
                if (!(now >= previous && now < kPlausibleSeconds))
                    failures.fetch_add(1, std::memory_order_relaxed);
                previous = now;
            }
        });
    }
    go.store(true, std::memory_order_release);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
} // namespace
} // namespace Nuvra::Testing
