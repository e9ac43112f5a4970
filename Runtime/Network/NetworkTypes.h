#pragma once
// Value types shared by the whole multiplayer layer: view IDs with their
// compact bit-stream form, player entries, the peer type and the engine's
// own message identifiers.
//
//   NetworkViewID id{0, 5, NetworkViewID::kSceneType};
//   BitStream stream;
//   if (!WriteViewID(stream, id)) ... // out of the encodable ranges
//   NetworkViewID back;
//   ReadViewID(stream, back);

#include "Platform/NetPeer/BitStream.h"
#include "Platform/NetPeer/PeerTypes.h"

#include <cstdint>
#include <string>

namespace Nuvra
{
struct NetworkViewID
{
    static constexpr int32_t kAllocatedType = 0;
    static constexpr int32_t kSceneType = 1;

    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    int32_t m_Type = kAllocatedType;

    static constexpr NetworkViewID Unassigned() { return NetworkViewID{}; }
    bool IsUnassigned() const { return *this == NetworkViewID{}; }
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;

    friend bool operator==(const NetworkViewID&, const NetworkViewID&) = default;
};

// The largest allocated view number the compact form can carry.
constexpr uint32_t kMaxEncodableAllocatedViewID = 536870911u;

// Writes the compact form (16 or 32 bits). An ID outside every form writes
// nothing and answers false: the caller must not send the message, since a
// reader would take the fields after it for the ID.
bool WriteViewID(Net::BitStream& stream, const NetworkViewID& id);
// Reads the compact form; the ID is all zero first. False when too few bits
// are left, and for the reserved 64-bit form, which no writer produces: a
// message holding it cannot be read further.
bool ReadViewID(Net::BitStream& stream, NetworkViewID& id);

enum NetworkPeerType : int32_t
{
    kNetworkDisconnected = 0,
    kNetworkServer = 1,
    kNetworkClient = 2,
};

// Player indices with a meaning of their own.
constexpr int32_t kNoPlayerIndex = -1;
constexpr int32_t kProxyPlayerIndex = -2;

struct NetworkPlayerEntry
{
    int32_t playerIndex = kNoPlayerIndex;
    int32_t scopeIndex = 0;
    Net::SystemAddress address;
    uint32_t receiveGroups = 0xFFFFFFFFu;
    uint32_t sendGroups = 0xFFFFFFFFu;
    bool disconnecting = false;
    bool proxied = false;
    std::string guid;
};

// The engine's message identifiers (after the peer's own).
enum NetworkMessageID : uint8_t
{
    ID_STATE_UPDATE = 127,
    ID_STATE_INITIAL = 128,
    ID_CLIENT_INIT = 129,
    ID_REMOVE_RPCS = 130,
    ID_REQUEST_CLIENT_INIT = 131,
    ID_PROXY_INIT_CLIENT = 132,
    ID_PROXY_FORWARD = 133,
    ID_PROXY_CLIENT_MESSAGE = 134,
    ID_PROXY_SERVER_MESSAGE = 135,
    ID_PROXY_INIT_SERVER = 136,
    ID_TESTER_REQUEST = 253,
};

constexpr int32_t kNetworkProtocolVersion = 1;
} // namespace Nuvra
