#include "Platform/Vorpex/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace Vorpex
{
std::optional<std::vector<NetworkInterfaceInfo>> GetNetworkInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<NetworkInterfaceInfo> result;
    // One entry per link-layer address: that is where the physical address is.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        NetworkInterfaceInfo info;
        info.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        static const char digits[] = "0123456789ABCDEF";
        const unsigned length = link->sll_halen <= sizeof(link->sll_addr) ? link->sll_halen : 0;
        bool allZero = true;
        for (unsigned i = 0; i < length; ++i)
            allZero = allZero && link->sll_addr[i] == 0;
        if (!allZero)
            for (unsigned i = 0; i < length; ++i)
            {
                info.physicalAddress.push_back(digits[link->sll_addr[i] >> 4]);
                info.physicalAddress.push_back(digits[link->sll_addr[i] & 0x0F]);
            }
        result.push_back(std::move(info));
    }
    freeifaddrs(list);
    return result;
}
} // namespace Vorpex
