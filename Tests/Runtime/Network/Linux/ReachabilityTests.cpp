// Reachability from the interface list: only a non-loopback interface that
// is up, running and has an internet address counts.
#include "Runtime/Network/Linux/Reachability.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace Nuvra
{
namespace
{
struct Interface
{
    unsigned flags;
    int family; // AF_UNSPEC: no address
};

int32_t ReachabilityOf(const std::vector<Interface>& list)
{
    // Both vectors get their full size before the loop, since the entries point into them; growing
    // them later could move the elements and leave ifa_addr and ifa_next dangling.
    std::vector<sockaddr_storage> addresses(list.size());
    std::vector<ifaddrs> entries(list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        addresses[i] = {};
        addresses[i].ss_family = static_cast<sa_family_t>(list[i].family);
        entries[i] = {};
        entries[i].ifa_flags = list[i].flags;
        // A null pointer is how getifaddrs reports an interface without an address, so AF_UNSPEC
        // becomes null rather than an address of that family.
        entries[i].ifa_addr = list[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addresses[i]);
        entries[i].ifa_next = i + 1 < list.size() ? &entries[i + 1] : nullptr;
    }
    // An empty list has no first entry to point to, so it is passed as null.
    return ReachabilityOfInterfaces(entries.empty() ? nullptr : entries.data());
}

TEST(Reachability, OnlyALiveNonLoopbackInterfaceWithAnAddressIsALocalNetwork)
{
    // Both flags are needed: in the down case IFF_UP alone must not count. The ipv4 case puts a
    // loopback first, so the search has to go on past it.
    constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
    struct Case
    {
        const char* name;
        std::vector<Interface> interfaces;
        int32_t expected;
    };
    const Case cases[] = {
        {"none", {}, kNotReachable},
        {"loopback only", {{kLive | IFF_LOOPBACK, AF_INET}, {kLive | IFF_LOOPBACK, AF_INET6}}, kNotReachable},
        {"down", {{IFF_UP, AF_INET}, {0, AF_INET6}}, kNotReachable},
        {"no internet address", {{kLive, AF_PACKET}, {kLive, AF_UNSPEC}}, kNotReachable},
        {"ipv4", {{kLive | IFF_LOOPBACK, AF_INET}, {kLive, AF_INET}}, kReachableViaLocalNetwork},
        {"ipv6", {{kLive, AF_INET6}}, kReachableViaLocalNetwork},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReachabilityOf(c.interfaces), c.expected);
    }
}
} // namespace
} // namespace Nuvra
