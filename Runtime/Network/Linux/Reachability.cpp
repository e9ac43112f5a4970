/*
 * Takes the system's interface list, looks for one usable non-loopback IP interface and frees the
 * list again; a list that cannot be read counts as not reachable.
 */
#include "Runtime/Network/Linux/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Nuvra
{
int32_t ReachabilityOfInterfaces(const ifaddrs* interfaces)
{
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr)
            continue;
        // Linux also lists link-layer entries for interfaces, so without this filter one that has
        // no IP address could count.
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0)
            return kReachableViaLocalNetwork;
    }
    return kNotReachable;
}

int32_t GetInternetReachability()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return kNotReachable;
    const int32_t reachability = ReachabilityOfInterfaces(interfaces);
    freeifaddrs(interfaces);
    return reachability;
}
} // namespace Nuvra
