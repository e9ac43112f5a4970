#pragma once
// This device's IPv4 addresses as other hosts on the local network see
// them: the interface list a host publishes to the master server, the one
// address a script asks for, and the late resolution of a default endpoint
// (the master server's) by host name.
//
//   char slots[kInterfaceAddressBufferSize];
//   int count = GetInterfaceAddresses(slots);   // slot i at slots + 16 * i
//   std::string local = GetLocalIP();            // "0.0.0.0" when none
//
// The interface list comes from an injectable source (the system's by
// default) so that the slot and loopback rules hold on any machine.

#include "Platform/NetPeer/PeerTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
inline constexpr int kInterfaceAddressSlots = 10;
inline constexpr int kInterfaceAddressSlotSize = 16;
inline constexpr int kInterfaceAddressBufferSize = kInterfaceAddressSlots * kInterfaceAddressSlotSize;

// One entry of the system's interface list.
struct InterfaceEntry
{
    std::string name;
    bool hasAddress = true;
    bool up = true;
    bool ipv4 = true;
    uint32_t address = 0; // network byte order
};

// Answers false when the list cannot be taken (the error is printed).
using InterfaceSource = std::function<bool(std::vector<InterfaceEntry>&)>;

// Null: back to the system's list. Answers the previous source.
InterfaceSource SetInterfaceSource(InterfaceSource source);

// Zeroes the buffer, fills up to ten zero-terminated dotted texts of up
// interfaces' IPv4 addresses in list order (127.0.0.1 excluded) and answers
// their count.
int GetInterfaceAddresses(char (&buffer)[kInterfaceAddressBufferSize]);

// The fixed public address GetLocalIP lets the system route towards to learn
// the outgoing interface (nothing is sent). Unset (empty) by default: the
// first interface address answers, so nothing leaves the loopback range
// unless configured.
void SetLocalIPProbeAddress(const std::string& dottedAddress);
const std::string& GetLocalIPProbeAddress();

// The local IPv4 address as dotted text; "0.0.0.0" when none is found.
std::string GetLocalIP();

// When the address's IPv4 part is 0 (unresolved), looks `hostName` up and
// stores the result, keeping the port; when that fails (or no name is
// given) logs `errorText` as an error. A set address is left alone.
void ResolveDefaultAddress(Net::SystemAddress& address, const char* hostName, const char* errorText);
} // namespace Nuvra
