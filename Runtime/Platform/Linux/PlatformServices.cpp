/*
 * Answers questions about the process and its machine from the kernel, the C library and
 * environment variables. The documents path is built from the root folder on its first call and
 * then kept, so a later change of the environment moves the root but not that path.
 */
#include "Runtime/Platform/Linux/PlatformServices.h"

#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace Nuvra
{
int GetProcessorCount()
{
    // The processors this process may run on (a container or taskset limits
    // them), not every processor the machine has.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        const int count = CPU_COUNT(&allowed);
        if (count > 0)
            return count;
    }
    // Reached when the affinity call fails, as it does when the kernel's processor mask is larger
    // than cpu_set_t. A sysconf failure gives -1, which becomes 1.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 1 : static_cast<int>(online);
}

uint64_t GetMonotonicClockNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

std::string TruncateThreadName(const char* name)
{
    std::string text = name ? name : "";
    if (text.size() <= static_cast<size_t>(kMaxPlatformThreadNameLength))
        return text;
    // With 14 ASCII bytes and then a two-byte character, text[15] is a continuation byte, so the
    // cut moves back to 14.
    size_t cut = kMaxPlatformThreadNameLength;
    // Never split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

void SetCurrentThreadName(const char* name)
{
    if (name == nullptr)
        return;
    // The call refuses a name that is too long instead of shortening it, hence the cut first.
    pthread_setname_np(pthread_self(), TruncateThreadName(name).c_str());
}

std::string GetApplicationRootPath()
{
    if (const char* root = std::getenv("NUVRA_APPLICATION_ROOT"); root && *root)
        return root;
    // A variable that is set but empty counts as unset.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        return std::string(dataHome) + "/nuvra";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/nuvra";
}

const std::string& GetDocumentsFolderPath()
{
    static const std::string path = GetApplicationRootPath() + "/Documents";
    return path;
}
} // namespace Nuvra
