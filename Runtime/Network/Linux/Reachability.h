#pragma once
// Whether the internet can be reached, as the scripts' Application asks:
// 0 not reachable, 1 through a carrier's data network, 2 through a local
// network. Answered from the interface list: a non-loopback interface that
// is up and running with an address counts as a local network. There is no
// carrier network here, so 1 is never answered.
//
//   if (GetInternetReachability() == kReachableViaLocalNetwork) ...

#include <cstdint>

struct ifaddrs;

namespace Nuvra
{
enum : int32_t
{
    kNotReachable = 0,
    kReachableViaCarrierNetwork = 1,
    kReachableViaLocalNetwork = 2,
};

int32_t GetInternetReachability();
// The answer for an interface list as getifaddrs makes it (null: none).
int32_t ReachabilityOfInterfaces(const ifaddrs* interfaces);
} // namespace Nuvra
