#pragma once
// The class library's list of the device's network interfaces with their
// physical addresses, as the runtime's interface query answers it.
//
//   for (const NetworkInterfaceInfo& info : *Vorpex::GetNetworkInterfaces()) ... info.physicalAddress ...

#include <optional>
#include <string>
#include <vector>

namespace Vorpex
{
struct NetworkInterfaceInfo
{
    std::string name;
    // Upper-case hexadecimal digits without separators ("00AABB112233");
    // empty for an interface without one (the loopback).
    std::string physicalAddress;
};

// In the system's order; none when the query itself failed.
std::optional<std::vector<NetworkInterfaceInfo>> GetNetworkInterfaces();
} // namespace Vorpex
