#include "Runtime/Core/Platform/Linux/WholeWrite.h"

#include <cerrno>
#include <unistd.h>

namespace Nuvra
{
namespace
{
constexpr size_t kWriteBlockBytes = 64 * 1024;
} // namespace

bool WriteWhole(int descriptor, const uint8_t* bytes, size_t count, const std::atomic<bool>* cancel,
                bool& cancelled)
{
    size_t written = 0;
    while (written < count)
    {
        // Relaxed is enough: the flag only asks the writer to stop early;
        // nothing else is published through it.
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
        {
            cancelled = true;
            return false;
        }
        const size_t block = count - written < kWriteBlockBytes ? count - written : kWriteBlockBytes;
        const ssize_t done = ::write(descriptor, bytes + written, block);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        written += static_cast<size_t>(done);
    }
    return true;
}
} // namespace Nuvra
