#pragma once
// Value types of the peer: system addresses, peer GUIDs, received packets,
// send priorities and reliabilities, and the message identifiers that the
// peer itself produces (their numbers are the layer's wire values).

#include <cstdint>
#include <string>

namespace Nuvra::Net
{
// An IPv4 address in network byte order, a port and the peer's index of the
// connection. Two addresses are equal when address and port are.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    // "a.b.c.d", or "a.b.c.d:port" with the port.
    std::string ToString(bool withPort = true) const;
    // Parses "a.b.c.d" (no name look-up); false for anything else.
    bool SetBinaryAddress(const char* text);
    bool IsLoopback() const { return (binaryAddress & 0xFFu) == 127u; }

    friend bool operator==(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress == b.binaryAddress && a.port == b.port;
    }
};

inline constexpr SystemAddress kUnassignedSystemAddress{};

// The 64-bit identity a peer draws at start-up and announces when it connects.
struct PeerGUID
{
    uint64_t g = ~0ull;

    // Decimal text.
    std::string ToString() const;
    friend bool operator==(const PeerGUID&, const PeerGUID&) = default;
};

inline constexpr PeerGUID kUnassignedPeerGUID{};

// A message taken from the peer; the peer owns it until DeallocatePacket.
struct Packet
{
    SystemAddress systemAddress;
    PeerGUID guid;
    uint32_t length = 0;   // bytes
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

enum PacketPriority
{
    IMMEDIATE_PRIORITY,
    HIGH_PRIORITY,
    MEDIUM_PRIORITY,
    LOW_PRIORITY,
};

enum PacketReliability
{
    UNRELIABLE,
    UNRELIABLE_SEQUENCED,
    RELIABLE,
    RELIABLE_ORDERED,
    RELIABLE_SEQUENCED,
};

// Identifiers at the start of a message (byte 0, or byte 9 after a time stamp).
enum MessageID : uint8_t
{
    ID_PING = 1,
    // Several reliable ordered messages of one channel in one: each behind
    // its length (4 bytes, little-endian). Only the transport makes and
    // opens batches; the messages inside are handed out one by one.
    ID_MESSAGE_BATCH = 2,
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 71,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
};

// Ordering channels a sender may name (0 to 31).
constexpr uint8_t kOrderingChannels = 32;
} // namespace Nuvra::Net
