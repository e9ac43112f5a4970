#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/xattr.h>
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
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 1 : static_cast<int>(online);
}

namespace
{
int QueryPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<int>(static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / (1024u * 1024u));
    // The second source: the kernel's memory statistics.
    struct sysinfo info;
    if (sysinfo(&info) == 0 && info.totalram > 0)
        return static_cast<int>(static_cast<uint64_t>(info.totalram) * info.mem_unit / (1024u * 1024u));
    return 0;
}
} // namespace

int GetPhysicalMemoryMB()
{
    // A function-local static: the first caller computes it, thread-safely.
    static const int s_PhysicalMemoryMB = QueryPhysicalMemoryMB();
    return s_PhysicalMemoryMB;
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
    pthread_setname_np(pthread_self(), TruncateThreadName(name).c_str());
}

std::string GetApplicationRootPath()
{
    if (const char* root = std::getenv("NUVRA_APPLICATION_ROOT"); root && *root)
        return root;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        return std::string(dataHome) + "/nuvra";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/nuvra";
}

namespace
{
// The one source of the player's folders below the application root.
std::string ApplicationFolder(const char* name)
{
    return GetApplicationRootPath() + "/" + name;
}

std::string QueryExecutableFolderPath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
} // namespace

// Function-local statics: the first caller computes each text, thread-safely,
// and every later caller gets the same text without asking again.
const std::string& GetDocumentsFolderPath()
{
    static const std::string path = ApplicationFolder("Documents");
    return path;
}

const std::string& GetLibraryFolderPath()
{
    static const std::string path = ApplicationFolder("Library");
    return path;
}

const std::string& GetCachesFolderPath()
{
    static const std::string path = ApplicationFolder("Caches");
    return path;
}

const std::string& GetExecutableFolderPath()
{
    static const std::string path = QueryExecutableFolderPath();
    return path;
}

bool SetExcludedFromBackup(const char* path, bool excluded)
{
    // Linux keeps unprivileged extended attributes in the "user." namespace.
    static const char kAttribute[] = "user.com.apple.MobileBackup";
    if (path == nullptr)
        return false;
    if (excluded)
    {
        const unsigned char value = 1;
        return setxattr(path, kAttribute, &value, sizeof(value), 0) == 0;
    }
    // Removing a mark that is not there fails (ENODATA), as the platform
    // call does; callers that only want it gone may ignore the answer.
    return removexattr(path, kAttribute) == 0;
}
} // namespace Nuvra
