// Remote procedure calls on their way: sending one call to every player
// but one, a server's relay of received calls, the buffer of calls kept for
// players who join later, and its removal.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Network/NetworkManager.h"

#include <vector>

namespace Nuvra
{
namespace
{
// What a proxied player's messages carry in front: the relay identifier
// and the player's complemented address and port.
Net::BitStream ProxyRelayHeader(const Net::SystemAddress& player)
{
    Net::BitStream header;
    header.Write(static_cast<uint8_t>(ID_PROXY_CLIENT_MESSAGE));
    // Only the address is complemented; the port goes out as it stands, so a reader has to invert
    // the address alone.
    header.Write(~player.binaryAddress);
    header.Write(player.port);
    return header;
}
} // namespace

// Picks the route for one player: a proxied player's call goes to m_ProxyAddress with the relay
// header in front, any other straight to the player's address. Failure is only returned, so each
// caller logs it in its own words. A null timestamp means the call carries none.
bool NetworkManager::SendRPCTo(const NetworkPlayerEntry& player, const char* name, const Net::BitStream* parameters,
                               Net::PacketPriority priority, const uint64_t* timestamp)
{
    if (player.proxied)
    {
        const Net::BitStream header = ProxyRelayHeader(player.address);
        return m_Peer->RPC(name, parameters, priority, Net::RELIABLE_ORDERED, 0, m_ProxyAddress, false, timestamp, &header);
    }
    return m_Peer->RPC(name, parameters, priority, Net::RELIABLE_ORDERED, 0, player.address, false, timestamp);
}

void NetworkManager::SendRPCToAll(const char* name, const Net::BitStream* parameters, Net::PacketPriority priority,
                                  const Net::SystemAddress& excluded, const uint64_t* timestamp, int32_t group)
{
    // Direct players share one encoded packet; a proxied player's copy
    // carries its own relay header, so it goes on its own.
    std::vector<Net::SystemAddress> direct;
    direct.reserve(m_Players.size());
    for (const NetworkPlayerEntry& player : m_Players)
    {
        // The relay passes the original sender as excluded, so a call does not come back to it.
        // The group is tested per player, since each may have its own mask.
        if (player.address == excluded || !MaySendGroup(player.address, group) || player.disconnecting)
            continue;
        if (!player.proxied)
        {
            direct.push_back(player.address);
            continue;
        }
        if (!SendRPCTo(player, name, parameters, priority, timestamp))
            NetworkError(FormatString("Couldn't send RPC function '%s' through proxy\n", name).c_str());
    }
    if (direct.empty())
        return;
    std::vector<bool> reached;
    // The result is the number of players reached, so equality with the list size means full
    // success. With three direct players and a result of 2, the flags in reached are walked and
    // each false one logs an error.
    if (m_Peer->RPC(name, parameters, priority, Net::RELIABLE_ORDERED, 0, direct, timestamp, &reached) == direct.size())
        return;
    for (bool sent : reached)
    {
        if (!sent)
            NetworkError(FormatString("Couldn't send RPC function '%s'\n", name).c_str());
    }
}

bool NetworkManager::IsSenderViewOwner(const Net::SystemAddress& sender, const NetworkViewID& viewID) const
{
    // The server's own calls pass for any view, whoever owns it.
    if (sender == GetInternalAddress())
        return true;
    const int32_t index = GetPlayerIndex(sender);
    // An address that belongs to no player must fail here first; otherwise it would match a view
    // whose owner also came out as kNoPlayerIndex.
    return index != kNoPlayerIndex && GetViewIDOwner(viewID) == index;
}

// Returns false only when a buffered call is dropped for ownership. Off the server it relays
// nothing and still returns true, and a failed send is logged without changing the result.
bool NetworkManager::RelayRPC(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                              uint64_t timestamp, const Net::SystemAddress& sender, const Net::BitStream& parameters)
{
    NetworkLog(FormatString("Relay RPC - name: %s - mode %d - sender %s", name, mode & kRPCTargetMask,
                            sender.ToString().c_str())
                   .c_str());
    if (!IsServer())
        return true;
    // A buffered call changes the view for every later player: only the
    // view's owner may leave one.
    if ((mode & kRPCBuffered) != 0 && !viewID.IsUnassigned() && !IsSenderViewOwner(sender, viewID))
    {
        NetworkError(FormatString("Dropped the buffered RPC '%s' for view '%s' from %s, which does not own the view",
                                  name, viewID.ToString().c_str(), sender.ToString().c_str())
                         .c_str());
        // Leaving here also skips the relay, so the dropped call reaches neither the present
        // players nor the buffer.
        return false;
    }
    // The target shares mode with the kRPCBuffered flag, so it is masked out before comparing. A
    // call for kRPCTargetOthers with the flag set is both sent now and stored.
    const int32_t target = mode & kRPCTargetMask;
    // Both targets relay alike, with the sender left out. A timestamp of 0 stands for none and
    // becomes a null pointer.
    if (target == kRPCTargetAll || target == kRPCTargetOthers)
        SendRPCToAll(name, &parameters, Net::HIGH_PRIORITY, sender, timestamp != 0 ? &timestamp : nullptr, group);
    // The sender is stored as a player index, which RemoveRPCs later compares. The timestamp is
    // not kept, because a replay stamps the call anew.
    if ((mode & kRPCBuffered) != 0)
        AddToRPCBuffer(name, GetPlayerIndex(sender), viewID, static_cast<uint32_t>(group), parameters);
    return true;
}

void NetworkManager::RelayRPCToPlayer(const char* name, const Net::BitStream& parameters, int32_t playerIndex)
{
    const NetworkPlayerEntry* player = nullptr;
    for (const NetworkPlayerEntry& entry : m_Players)
    {
        if (entry.playerIndex == playerIndex)
        {
            player = &entry;
            break;
        }
    }
    // An unknown index is logged and the call is dropped; nothing is queued for a player who might
    // connect later.
    if (player == nullptr)
    {
        NetworkError(FormatString("Couldn't relay RPC call '%s' because the player %d is not connected", name, playerIndex)
                         .c_str());
        return;
    }
    // The relay's own time: the sender's stamp is not passed on here.
    const uint64_t now = Net::GetTimeMS();
    if (player->proxied)
        NetworkLog(FormatString("Server sending proxied relay specific target RPC '%s' to %s", name,
                                player->address.ToString().c_str())
                       .c_str());
    if (!SendRPCTo(*player, name, &parameters, Net::HIGH_PRIORITY, &now))
        NetworkError(FormatString("Couldn't relay RPC call '%s'", name).c_str());
}

void NetworkManager::AddToRPCBuffer(const char* name, int32_t sender, const NetworkViewID& viewID, uint32_t group,
                                    const Net::BitStream& parameters)
{
    // The buffer holds the entry through its embedded node, and RemoveRPCs or ClearRPCBuffer frees
    // it under the same kMemNetwork label.
    BufferedRPC* entry = NUVRA_NEW(BufferedRPC, kMemNetwork)();
    entry->m_Name = name;
    entry->m_ViewID = viewID;
    entry->m_Sender = sender;
    entry->m_Group = group;
    entry->m_Stream.SetData(parameters.GetData(), parameters.GetNumberOfBytesUsed());
    // Appending keeps the calls in order of arrival, which is the order SendBufferedRPCs replays
    // them in. Repeated calls are not merged: the same name sent twice gives two entries.
    m_RPCBuffer.PushBack(entry->m_Node);
    NetworkInfo(FormatString("Added RPC '%s' to buffer.", name).c_str());
}

void NetworkManager::SendBufferedRPCs(const NetworkPlayerEntry& player)
{
    // One time is taken for the whole replay, so old calls arrive stamped with the moment of
    // sending, not of their first call.
    const uint64_t now = Net::GetTimeMS();
    // Group masks do not apply: a joining player needs the whole history.
    for (auto* node = m_RPCBuffer.First(); node != m_RPCBuffer.End(); node = node->m_Next)
    {
        const BufferedRPC& call = *node->m_Owner;
        // A failure is logged and the walk goes on to the next call. Entries stay in the buffer
        // for the next player who joins.
        if (!SendRPCTo(player, call.m_Name.c_str(), &call.m_Stream, Net::HIGH_PRIORITY, &now))
            ErrorString(player.proxied ? "Couldn't send buffered RPCs to proxied client"
                                       : "Couldn't send buffered RPCs to client");
    }
}

// On a client this only sends the request to the server; otherwise it filters the local buffer. A
// call must pass all three tests to be removed. An unassigned viewID matches every view and
// kNoPlayerIndex every sender, but groupMask has no such wildcard: 0 removes nothing.
void NetworkManager::RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        // The stream is a member reused between messages, so earlier contents must be cleared
        // first.
        m_BitStream.Reset();
        m_BitStream.Write(static_cast<uint8_t>(ID_REMOVE_RPCS));
        m_BitStream.Write(playerIndex);
        const bool encoded = WriteViewID(m_BitStream, viewID);
        m_BitStream.Write(groupMask);
        // The encoding result is tested first, so a message whose view ID could not be written is
        // never sent.
        if (encoded && m_Peer->Send(m_BitStream, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, m_ServerAddress, false))
            NetworkInfo("Sent remove RPCs player command to server");
        else
            NetworkError("Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    for (auto* node = m_RPCBuffer.First(); node != m_RPCBuffer.End();)
    {
        BufferedRPC* call = node->m_Owner;
        // Step on before the call can be deleted, because the node lies inside it.
        node = node->m_Next;
        // The remainder keeps the shift below 32, as a 32-bit value requires. Group 3 is tested
        // against bit 3, and group 35 shares that bit.
        if ((groupMask & (1u << (call->m_Group % 32))) == 0)
            continue;
        if (!viewID.IsUnassigned() && !(call->m_ViewID == viewID))
            continue;
        if (playerIndex != kNoPlayerIndex && call->m_Sender != playerIndex)
            continue;
        NetworkInfo(FormatString("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.",
                                 call->m_Name.c_str(), call->m_ViewID.ToString().c_str(), call->m_Sender,
                                 static_cast<int>(call->m_Group))
                        .c_str());
        // Unlink before deleting, or the neighbouring nodes would still point into freed memory.
        // The log line above reads the call's fields, so it has to come earlier still.
        call->m_Node.Unlink();
        NUVRA_DELETE(call, kMemNetwork);
        ++removed;
    }
    NetworkInfo(FormatString("%d RPC function were removed with RemoveRPC", removed).c_str());
}

void NetworkManager::ClearRPCBuffer()
{
    // Each round takes the first node afresh, so no next pointer has to be saved; the unlink is
    // what brings the loop to its end.
    while (!m_RPCBuffer.IsEmpty())
    {
        BufferedRPC* call = m_RPCBuffer.First()->m_Owner;
        call->m_Node.Unlink();
        NUVRA_DELETE(call, kMemNetwork);
    }
}

size_t NetworkManager::GetRPCBufferCount() const
{
    size_t count = 0;
    // The count comes from walking the list, so its cost grows with the buffer. The cast is there
    // just to call First, and the loop changes nothing.
    for (const auto* node = const_cast<RPCBufferList&>(m_RPCBuffer).First(); node != m_RPCBuffer.End(); node = node->m_Next)
        ++count;
    return count;
}
} // namespace Nuvra
