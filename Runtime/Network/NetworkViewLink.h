#pragma once
// NetworkViewLink: what the network manager needs of a network view. The
// view component implements it; the manager keeps its views in intrusive
// lists through the two nodes, so views link and unlink without allocating.

#include "Platform/NetPeer/BitStream.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Network/NetworkTypes.h"

namespace Nuvra
{
class NetworkManager;

// What a received state message tells its view besides the state itself.
struct NetworkMessageInfo
{
    double timestamp = -1.0; // seconds; -1 without a time stamp
    int32_t sender = kNoPlayerIndex;
    NetworkViewID viewID;
};

class NetworkViewLink
{
public:
    NetworkViewLink()
    {
        m_ActiveNode.m_Owner = this;
        m_LoadedNode.m_Owner = this;
    }
    virtual ~NetworkViewLink()
    {
        m_ActiveNode.Unlink();
        m_LoadedNode.Unlink();
    }

    virtual NetworkViewID GetViewID() const = 0;
    virtual int32_t GetGroup() const = 0;
    // The owner's address; unassigned for a view this peer does not own.
    virtual Net::SystemAddress GetOwnerAddress() const = 0;
    // The instance ID the manager's log lines name.
    virtual int32_t GetLogInstanceID() const { return 0; }

    // One state-update pass: a client sends to the server only, a server to
    // every player in the view's scope except the owner.
    virtual void SendState(NetworkManager& manager, bool toServerOnly) = 0;
    // A state message (127 or 128) for this view, positioned after the ID.
    virtual void ReceiveState(Net::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID) = 0;
    // On disconnect: the per-player initial-state flags go, the owner address
    // is cleared.
    virtual void ResetPlayerState() = 0;
    // A player took scope slot `scopeIndex`: in scope, initial state unsent.
    virtual void OnPlayerSlotAllocated(int32_t scopeIndex) = 0;

    IntrusiveListNode<NetworkViewLink> m_ActiveNode; // synced or unsynced list
    IntrusiveListNode<NetworkViewLink> m_LoadedNode; // every loaded view
};

using NetworkViewList = IntrusiveList<NetworkViewLink>;
} // namespace Nuvra
