/*
 * Finds this machine's own IPv4 addresses and fills in a default endpoint that is still
 * unresolved. The interface scan pulls entries from a replaceable source and writes the usable
 * ones into fixed-width text slots. The single-address query asks the kernel which local address
 * it would route from, and falls back to the first slot of that scan when no usable probe address
 * is set or when connect or getsockname fails. The source is swapped and called under one mutex,
 * which does not cover the probe address.
 */
#include "Runtime/Network/Linux/LocalAddresses.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace Nuvra
{
namespace
{
constexpr const char* kNoAddress = "0.0.0.0";
// Only completes the probe's socket address: connecting a datagram socket picks a route without
// contacting the port, so nothing has to listen there.
constexpr uint16_t kProbePort = 80;

bool ReadSystemInterfaces(std::vector<InterfaceEntry>& entries)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        PrintConsole("Error getting interface addresses: %s\n", std::strerror(errno));
        return false;
    }
    for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next)
    {
        InterfaceEntry entry;
        entry.name = item->ifa_name != nullptr ? item->ifa_name : "";
        entry.hasAddress = item->ifa_addr != nullptr;
        entry.up = (item->ifa_flags & IFF_UP) != 0;
        entry.ipv4 = entry.hasAddress && item->ifa_addr->sa_family == AF_INET;
        if (entry.ipv4)
            entry.address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr.s_addr;
        entries.push_back(std::move(entry));
    }
    freeifaddrs(list);
    return true;
}

// Settings are read and written on the main thread; the lock only keeps a
// test that swaps the source from racing a reader on another thread.
std::mutex s_SourceMutex;
InterfaceSource s_Source;
std::string s_ProbeAddress;

std::string FirstInterfaceAddress()
{
    char slots[kInterfaceAddressBufferSize];
    // The first slot ends at its own zero, so the string takes that one address and not the slots
    // behind it.
    return GetInterfaceAddresses(slots) > 0 ? std::string(slots) : std::string(kNoAddress);
}
} // namespace

InterfaceSource SetInterfaceSource(InterfaceSource source)
{
    std::lock_guard<std::mutex> lock(s_SourceMutex);
    InterfaceSource previous = std::move(s_Source);
    s_Source = std::move(source);
    return previous;
}

int GetInterfaceAddresses(char (&buffer)[kInterfaceAddressBufferSize])
{
    std::memset(buffer, 0, sizeof(buffer));
    std::vector<InterfaceEntry> entries;
    bool listed = false;
    {
        // The source runs with this non-recursive mutex held, so it must not call
        // SetInterfaceSource or GetInterfaceAddresses itself.
        std::lock_guard<std::mutex> lock(s_SourceMutex);
        listed = s_Source ? s_Source(entries) : ReadSystemInterfaces(entries);
    }
    if (!listed)
        return 0;
    int count = 0;
    for (const InterfaceEntry& entry : entries)
    {
        if (!entry.hasAddress || !entry.up || !entry.ipv4)
            continue;
        // The count grows only for kept addresses, so a skipped entry leaves no gap: with two
        // kept, the next text starts at 2 * 16 = 32. Sixteen bytes hold the longest dotted text,
        // 15 characters, and its zero.
        char* slot = buffer + count * kInterfaceAddressSlotSize;
        in_addr address{};
        address.s_addr = entry.address;
        if (inet_ntop(AF_INET, &address, slot, kInterfaceAddressSlotSize) == nullptr)
        {
            PrintConsole("%s: inet_ntop failed!\n", entry.name.c_str());
            std::memset(slot, 0, kInterfaceAddressSlotSize);
            continue;
        }
        // The loopback is not counted: the next address takes its slot.
        if (std::strcmp(slot, "127.0.0.1") == 0)
        {
            std::memset(slot, 0, kInterfaceAddressSlotSize);
            continue;
        }
        // Stopping at ten keeps the next slot from starting past the end of the 160 bytes.
        if (++count == kInterfaceAddressSlots)
            break;
    }
    return count;
}

void SetLocalIPProbeAddress(const std::string& dottedAddress)
{
    s_ProbeAddress = dottedAddress;
}

const std::string& GetLocalIPProbeAddress()
{
    return s_ProbeAddress;
}

std::string GetLocalIP()
{
    const int sock = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (sock < 0)
    {
        PrintConsole("GetLocalIP: Error setting socket: %s\n", std::strerror(errno));
        return kNoAddress;
    }
    sockaddr_in probe{};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(kProbePort);
    // Without a configured public address the connect step is skipped: no
    // route outside this machine is asked for.
    if (s_ProbeAddress.empty() || inet_pton(AF_INET, s_ProbeAddress.c_str(), &probe.sin_addr) != 1)
    {
        close(sock);
        // Malformed probe text ends here too, since inet_pton returns 1 only for a valid dotted
        // address.
        return FirstInterfaceAddress();
    }
    if (connect(sock, reinterpret_cast<const sockaddr*>(&probe), sizeof(probe)) != 0)
    {
        // Printed before close, which may overwrite errno.
        PrintConsole("GetLocalIP: Error during connect: %s\n", std::strerror(errno));
        close(sock);
        return FirstInterfaceAddress();
    }
    // Connecting made the kernel choose a local address for the route; getsockname reads it back.
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        PrintConsole("GetLocalIP: Error using getsockname: %s\n", std::strerror(errno));
        close(sock);
        return FirstInterfaceAddress();
    }
    close(sock);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)) == nullptr)
        return kNoAddress;
    return text;
}

void ResolveDefaultAddress(Net::SystemAddress& address, const char* hostName, const char* errorText)
{
    if (address.binaryAddress != 0)
        return;
    if (hostName != nullptr && hostName[0] != '\0')
    {
        addrinfo hints{};
        // Limiting the lookup to IPv4 is what makes the sockaddr_in cast below valid.
        hints.ai_family = AF_INET;
        addrinfo* results = nullptr;
        if (getaddrinfo(hostName, nullptr, &hints, &results) == 0 && results != nullptr)
        {
            address.binaryAddress = reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr.s_addr;
            freeaddrinfo(results);
            return;
        }
        if (results != nullptr)
            freeaddrinfo(results);
    }
    // Reached without a name or after a failed lookup; the address is still 0, so a later call
    // tries again.
    ErrorString(errorText);
}
} // namespace Nuvra
