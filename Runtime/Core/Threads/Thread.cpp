#include "Runtime/Core/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace Nuvra
{
void Thread::Sleep(double seconds)
{
    if (!(seconds > 0.0))
        seconds = 0.0;
    // Whole seconds from the value as a 32-bit float, the rest in whole microseconds.
    const float wholeSeconds = std::floor(static_cast<float>(seconds));
    // The float may round up past the value (0.99999999 becomes 1.0f): no negative rest then.
    const double rest = seconds - static_cast<double>(wholeSeconds);
    const long microseconds = rest > 0.0 ? static_cast<long>(rest * 1000000.0) : 0;
    timespec request{static_cast<time_t>(wholeSeconds), microseconds * 1000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}
} // namespace Nuvra
