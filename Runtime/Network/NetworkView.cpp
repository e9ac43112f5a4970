/*
 * Sends and receives the state of one observed component and tracks which players are in scope and
 * which have had a complete state. A send pass picks the recipients, splits them into those due an
 * update and those owed a complete state, and packs the component once for each group.
 * ReceiveState runs the same SerializeObserved with a reading packer, so both ends share one field
 * order. With delta compression each end keeps the last record as its reference, and the two
 * references must advance in step.
 */
#include "Runtime/Network/NetworkView.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkObservedStates.h"
#include "Runtime/Network/NetworkScriptRPC.h"
#include "Runtime/Network/NetworkScriptState.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

namespace Nuvra
{
namespace
{
NetworkObservedStates s_NullObservedStates;
// constinit has the slot set up before any dynamic initialiser runs, so startup code that installs
// or fetches the service finds it ready.
constinit ServiceSlot<NetworkObservedStates> s_ObservedStates(s_NullObservedStates);

// The largest change of each packed value that still counts as none.
constexpr float kPositionDelta = 1e-5f;
constexpr float kRotationDelta = 1e-4f;
// A weight going from 0.500 to 0.505 counts as unchanged, one going from 0.50 to 0.52 does not.
constexpr float kAnimationDelta = 0.01f;
// A received rotation shorter than this carries no direction.
constexpr float kMinimumRotationLength = 1e-5f;

// Makes scopeIndex a valid position and leaves existing entries alone. Growing a list of 2 to
// index 4 adds entries 2, 3 and 4, all set to value. The index must not be negative, since as
// size_t it would ask for an enormous list; the callers check that first.
void GrowTo(std::vector<bool>& bits, int32_t scopeIndex, bool value)
{
    if (static_cast<size_t>(scopeIndex) >= bits.size())
        bits.resize(static_cast<size_t>(scopeIndex) + 1, value);
}

void SerializeTransform(Transform& transform, BitstreamPacker& packer)
{
    // The current values are fetched for reading too, so a field the packer does not fill keeps
    // what the transform already has.
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.Serialize(position, kPositionDelta);
    packer.Serialize(rotation, kRotationDelta);
    packer.Serialize(scale, kPositionDelta);
    if (!packer.IsReading())
        return;
    // A rotation of all zeros has length 0 and becomes the identity before it reaches the
    // transform. Longer ones go on as received and are not normalised here.
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    if (length < kMinimumRotationLength)
        rotation = Quaternionf::Identity();
    transform.SetLocalTRS(position, rotation, scale);
}

void SerializeRigidbody(Component& body, BitstreamPacker& packer)
{
    NetworkObservedStates& states = GetNetworkObservedStates();
    // Starts from the present state in both directions, like the transform, and writes it back
    // just when reading.
    NetworkRigidbodyState state = states.GetRigidbodyState(body);
    packer.Serialize(state.position, kPositionDelta);
    packer.Serialize(state.rotation, kRotationDelta);
    packer.Serialize(state.velocity, kPositionDelta);
    packer.Serialize(state.angularVelocity, kPositionDelta);
    if (packer.IsReading())
        states.SetRigidbodyState(body, state);
}

void SerializeAnimation(Component& animation, BitstreamPacker& packer)
{
    // Each side packs as many states as its own component has.
    NetworkObservedStates& states = GetNetworkObservedStates();
    // The count is not part of the message, so both ends need the same number of states in the
    // same order for the fields to line up.
    const int count = states.GetAnimationStateCount(animation);
    for (int i = 0; i < count; ++i)
    {
        NetworkAnimationState state = states.GetAnimationState(animation, i);
        packer.Serialize(state.enabled);
        packer.Serialize(state.weight, kAnimationDelta);
        packer.Serialize(state.time, kAnimationDelta);
        if (packer.IsReading())
            states.SetAnimationState(animation, i, state);
    }
}

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}
} // namespace

NetworkObservedStates& GetNetworkObservedStates()
{
    return s_ObservedStates.Get();
}

NetworkObservedStates* SetNetworkObservedStates(NetworkObservedStates* states)
{
    return s_ObservedStates.Install(states);
}

NetworkView::NetworkView(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

NetworkView::~NetworkView() = default;

// Takes back what InitializeClass installed, so script classes described later no longer reach
// RegisterRPCName.
void NetworkView::CleanupClass()
{
    SetRPCRegistrationCallback(nullptr);
}

template <class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", kViewIDMetaFlags);
}

void NetworkView::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Without a manager the view stays unlisted and keeps the level prefix it was loaded with.
    if (NetworkManager* manager = GetNetworkManagerForViews())
    {
        manager->AddLoadedView(*this);
        // Scene view IDs belong to the level being loaded.
        if ((mode & 1) != 0 && m_ViewID.m_Type == NetworkViewID::kSceneType)
            m_ViewID.m_LevelPrefix = manager->GetLevelPrefix();
    }
}

// Both nodes leave the manager's lists before the base cleanup, so no list keeps a link into a
// destroyed view.
void NetworkView::CleanupBeforeDestroy()
{
    m_ActiveNode.Unlink();
    m_LoadedNode.Unlink();
    Super::CleanupBeforeDestroy();
}

void NetworkView::ResetToDefaults()
{
    Super::ResetToDefaults();
    // A reset does not replace an observed component that is already set; an empty one falls back
    // to the object's own transform.
    if (static_cast<Component*>(m_Observed) != nullptr)
        return;
    if (GameObject* gameObject = GetGameObjectPtr())
        m_Observed = gameObject->QueryTransform();
}

void NetworkView::AddToManager()
{
    NetworkManager* manager = GetNetworkManagerForViews();
    if (manager == nullptr)
        return;
    // The list is chosen from the synchronization mode at the moment the view is added.
    if (m_StateSynchronization != kSyncOff)
        manager->AddSyncedView(*this);
    else
        manager->AddUnsyncedView(*this);
}

// The loaded node stays linked, so the view still counts as loaded until CleanupBeforeDestroy.
void NetworkView::RemoveFromManager()
{
    m_ActiveNode.Unlink();
}

void NetworkView::AssignViewID(NetworkManager& manager, const NetworkViewID& id)
{
    manager.NetworkLog(FormatString("Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                                    m_ViewID.ToString().c_str(), id.ToString().c_str())
                           .c_str(),
                       GetInstanceID());
    // SendState leaves this address out of its broadcasts. A view of our own gets the internal
    // address, the server looks the owner up in its player table, and a client that is not the
    // owner stores a fixed placeholder.
    if (manager.GetViewIDOwner(id) == manager.GetPlayerID())
        m_OwnerAddress = manager.GetInternalAddress();
    else if (manager.IsServer())
        m_OwnerAddress = manager.GetPlayerAddress(manager.GetViewIDOwner(id));
    else
        m_OwnerAddress = Net::SystemAddress{0, 0xFFFF, 0xFFFF};
    // Flags of existing slots are kept and added slots start in scope.
    m_Scope.resize(manager.GetPlayerSlotCount(), true);
    m_ViewID = id;
}

// A slot not seen before counts as in scope, and the list grows to record that. Asking for index 5
// with 2 entries adds entries 2 to 5 as true and answers true; a negative index is out of scope.
bool NetworkView::IsPlayerInScope(int32_t scopeIndex)
{
    if (scopeIndex < 0)
        return false;
    if (static_cast<size_t>(scopeIndex) < m_Scope.size())
        return m_Scope[static_cast<size_t>(scopeIndex)];
    GrowTo(m_Scope, scopeIndex, true);
    return true;
}

void NetworkView::SetPlayerScope(int32_t scopeIndex, bool inScope)
{
    if (scopeIndex < 0)
        return;
    // Taken before GrowTo, after which the comparison could no longer tell a new slot from a known
    // one.
    const bool grew = static_cast<size_t>(scopeIndex) >= m_Scope.size();
    // Slots skipped over by the growth become in scope; the value asked for goes to this one
    // alone.
    GrowTo(m_Scope, scopeIndex, true);
    m_Scope[static_cast<size_t>(scopeIndex)] = inScope;
    if (NetworkManager* manager = GetNetworkManagerForViews())
        manager->NetworkInfo(FormatString(grew ? "New scope index %d is now %s scope for %s"
                                               : "Scope index %d is now %s scope for %s",
                                          scopeIndex, inScope ? "in" : "out of", m_ViewID.ToString().c_str())
                                 .c_str(),
                             GetInstanceID());
}

// The flag decides whether the next pass sends this slot an update or a complete state. A slot
// past the end of the list counts as not sent, so clearing such a slot needs no growth.
void NetworkView::MarkInitialStateSent(int32_t scopeIndex, bool sent)
{
    if (scopeIndex < 0)
        return;
    if (static_cast<size_t>(scopeIndex) < m_InitialStateSent.size())
    {
        m_InitialStateSent[static_cast<size_t>(scopeIndex)] = sent;
        if (NetworkManager* manager = GetNetworkManagerForViews())
            manager->NetworkInfo(FormatString("Initial state being sent to index %d", scopeIndex).c_str(), GetInstanceID());
        return;
    }
    if (!sent)
        return;
    GrowTo(m_InitialStateSent, scopeIndex, false);
    m_InitialStateSent[static_cast<size_t>(scopeIndex)] = true;
}

// With the list empty, all players are owed a complete state again. The scope flags are kept.
void NetworkView::ResetPlayerState()
{
    m_InitialStateSent.clear();
    m_OwnerAddress.binaryAddress = 0;
}

void NetworkView::OnPlayerSlotAllocated(int32_t scopeIndex)
{
    // A new player in this slot: in scope, and owed the full state.
    if (scopeIndex < 0)
        return;
    GrowTo(m_Scope, scopeIndex, true);
    m_Scope[static_cast<size_t>(scopeIndex)] = true;
    // Without this a player taking over a used slot would be sent updates with no initial state
    // before them, which ReceiveState drops under delta compression.
    MarkInitialStateSent(scopeIndex, false);
}

// The address passed on has two meanings: without broadcast it is the one to send to, with
// broadcast it is the one to leave out.
void NetworkView::SendState(NetworkManager& manager, bool toServerOnly)
{
    if (toServerOnly)
        SendStateUpdates(manager, manager.GetServerAddress(), false);
    else
        SendStateUpdates(manager, m_OwnerAddress, true);
}

// The packer sets the direction. False means the observed component is gone or unsupported; true
// does not promise that anything was packed, which is why WriteStateMessage also asks HasChanged.
bool NetworkView::SerializeObserved(NetworkManager* manager, BitstreamPacker& packer, const NetworkMessageInfo& info)
{
    Component* observed = m_Observed;
    if (observed == nullptr)
    {
        if (packer.IsReading())
            LogString("Receiving state for an object whose network view exists but the observed object no longer exists");
        return false;
    }
    // The message does not say what kind of component it was packed from, so both ends must
    // observe the same kind to take the same branch.
    const int32_t classID = observed->GetClassID();
    if (IsDerivedFrom(classID, ClassIDs::Rigidbody))
        SerializeRigidbody(*observed, packer);
    else if (IsDerivedFrom(classID, ClassIDs::Transform))
        SerializeTransform(static_cast<Transform&>(*observed), packer);
    else if (IsDerivedFrom(classID, ClassIDs::Animation))
        SerializeAnimation(*observed, packer);
    else if (IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
    {
        // A script packs its own state through the managed BitStream;
        // one that packs nothing leaves the packer unchanged, so no
        // message goes.
        SerializeScriptState(static_cast<ScriptBehaviour&>(*observed), packer, info);
    }
    else
    {
        if (packer.IsReading())
            ErrorString("Network View synchronization error. Received packet but the observed class is not supported "
                        "as a synchronization type");
        else if (manager != nullptr)
            manager->NetworkError(FormatString("Network View synchronization of  %s is not supported. Pack the state "
                                               "manually from a script.",
                                               GetClassName(classID))
                                      .c_str(),
                                  GetInstanceID());
        return false;
    }
    return true;
}

// Builds the whole message: a forward byte for a client using the proxy, the timestamp header, the
// message ID, the view ID and the state. False when the view ID has no encodable form, the
// component could not be packed or nothing changed.
bool NetworkView::WriteStateMessage(NetworkManager& manager, Net::BitStream& stream, std::vector<uint8_t>* newRecord,
                                    const std::vector<uint8_t>* reference, uint8_t messageID)
{
    // The stream is reused from pass to pass, so what the previous message left in it has to go
    // first.
    stream.Reset();
    if (manager.UsesProxy() && manager.IsClient())
        stream.Write(static_cast<uint8_t>(ID_PROXY_FORWARD));
    stream.Write(static_cast<uint8_t>(Net::ID_TIMESTAMP));
    stream.Write(Net::GetTimeMS());
    stream.Write(messageID);
    if (!WriteViewID(stream, m_ViewID))
        return false;
    NetworkMessageInfo info;
    info.timestamp = static_cast<double>(Net::GetTimeMS()) / 1000.0;
    // While sending, a script's callback sees the local player as the sender.
    info.sender = manager.GetPlayerID();
    info.viewID = m_ViewID;
    // A record asks for delta packing: it takes the new state while the reference supplies the
    // old. A null or empty reference has size 0 and so offers nothing to compare with.
    if (newRecord != nullptr)
    {
        BitstreamPacker packer(stream, newRecord, reference != nullptr ? reference->data() : nullptr,
                               reference != nullptr ? static_cast<int32_t>(reference->size()) : 0, false);
        return SerializeObserved(&manager, packer, info) && packer.HasChanged();
    }
    BitstreamPacker packer(stream, false);
    return SerializeObserved(&manager, packer, info) && packer.HasChanged();
}

void NetworkView::SendToRecipients(NetworkManager& manager, const std::vector<const StateRecipient*>& recipients,
                                   const Net::BitStream& message, Net::PacketReliability reliability, bool initial)
{
    Net::Peer& peer = manager.GetPeer();
    for (const StateRecipient* player : recipients)
    {
        // A proxied player's copy goes to the proxy, wrapped in an envelope that names the player.
        // The envelope is built anew for each one because the address differs; the message inside
        // is the same.
        if (player->proxied)
        {
            Net::BitStream relay;
            relay.Write(static_cast<uint8_t>(ID_PROXY_CLIENT_MESSAGE));
            // Goes out with its bits inverted, so whoever reads the envelope has to invert them
            // again.
            relay.Write(~player->address.binaryAddress);
            relay.Write(player->address.port);
            relay.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
            if (manager.GetDebugLevel() >= 2)
                manager.NetworkLog(FormatString(initial ? "Sending initial state relay message through proxy, destination is %s"
                                                        : "Sending state update relay message through proxy, destination is %s",
                                                player->address.ToString().c_str())
                                       .c_str());
            if (!peer.Send(relay, Net::HIGH_PRIORITY, reliability, 0, manager.GetProxyAddress(), false))
                manager.NetworkError(initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
        }
        else if (!peer.Send(message, Net::HIGH_PRIORITY, reliability, 0, player->address, false))
            manager.NetworkError(initial ? "Failed to send initial update" : "Failed to send state update");
    }
}

namespace
{
// What the state passes reuse from view to view, so that a pass allocates
// nothing once warmed up. Main thread only, and a pass never runs inside
// another.
struct StatePassScratch
{
    Net::BitStream message;
    std::vector<uint8_t> record;
    // The two lists below point into this one, so it must not grow or be cleared while they are in
    // use.
    std::vector<StateRecipient> players;
    std::vector<const StateRecipient*> updates;
    std::vector<const StateRecipient*> initials;
};

StatePassScratch& GetStatePassScratch()
{
    static StatePassScratch scratch;
    return scratch;
}
} // namespace

// Runs one pass in a fixed order: copy the player table, sort the recipients into the two lists,
// then build at most one message for each list. The scratch storage is shared by all views, so
// nothing in it may be relied on after the pass.
void NetworkView::SendStateUpdates(NetworkManager& manager, const Net::SystemAddress& target, bool broadcast)
{
    StatePassScratch& scratch = GetStatePassScratch();
    // A copy of what the pass needs of the player table: packing state may
    // change the table.
    std::vector<StateRecipient>& players = scratch.players;
    players.clear();
    for (const NetworkPlayerEntry& player : manager.GetPlayers())
        players.push_back({player.address, player.scopeIndex, player.sendGroups, player.proxied});
    const bool client = manager.IsClient();
    // The modulo keeps the shift below 32, beyond which it would be undefined. Group 3 gives 1 <<
    // 3 = 8, and group 33 shares the bit of group 1.
    const uint32_t groupBit = 1u << (static_cast<uint32_t>(m_Group) % 32);
    std::vector<const StateRecipient*>& updates = scratch.updates;
    std::vector<const StateRecipient*>& initials = scratch.initials;
    updates.clear();
    initials.clear();
    for (const StateRecipient& player : players)
    {
        const bool addressed = broadcast ? !(player.address == target) : player.address == target;
        // A client takes the entries of its table as recipients whatever the target and the send
        // groups say; for others both must agree. Scope is checked in either case.
        const bool recipient = ((player.sendGroups & groupBit) != 0 && addressed) || client;
        if (!recipient || !IsPlayerInScope(player.scopeIndex))
            continue;
        // IsPlayerInScope has refused negative indices, so the cast keeps the value.
        const auto slot = static_cast<size_t>(player.scopeIndex);
        if (slot < m_InitialStateSent.size() && m_InitialStateSent[slot])
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            // Marked while sorting, so the next pass already treats this player as due for
            // updates.
            MarkInitialStateSent(player.scopeIndex, true);
        }
    }

    Net::BitStream& message = scratch.message;
    std::vector<uint8_t>& record = scratch.record;
    const bool delta = UsesDeltaCompression();
    const bool logging = manager.GetDebugLevel() >= 2;
    // Updates go before initial states because the block below replaces m_LastSentState. Built
    // after it, an update would be measured against a record its receivers were not sent.
    if (!updates.empty())
    {
        // When nothing changed, no message goes out and the reference stays as it is, in step with
        // the receivers.
        if (WriteStateMessage(manager, message, delta ? &record : nullptr, delta ? &m_LastSentState : nullptr,
                              ID_STATE_UPDATE))
        {
            // A delta makes sense just on top of the one before it, so it has to arrive, and in
            // order. A complete update may get lost, since the next one replaces it.
            SendToRecipients(manager, updates, message, delta ? Net::RELIABLE_ORDERED : Net::UNRELIABLE_SEQUENCED, false);
            if (logging)
                manager.NetworkLog(FormatString("Sending generic state update, broadcast %s, view ID '%s'\n",
                                                OnOff(broadcast), m_ViewID.ToString().c_str())
                                       .c_str());
            // The new record becomes the reference; the old one's storage
            // serves the next view.
            if (delta)
                m_LastSentState.swap(record);
        }
    }
    if (!initials.empty())
    {
        // An initial state is complete: it is built against no reference.
        static const std::vector<uint8_t> kNoReference;
        WriteStateMessage(manager, message, delta ? &record : nullptr, delta ? &kNoReference : nullptr, ID_STATE_INITIAL);
        SendToRecipients(manager, initials, message, Net::RELIABLE_ORDERED, true);
        if (logging)
            manager.NetworkLog(FormatString("Sending generic initial state update, broadcast %s, view ID '%s'\n",
                                            OnOff(broadcast), m_ViewID.ToString().c_str())
                                   .c_str());
        // The next update is measured against this complete record, the counterpart of what
        // ReceiveState stores on the other end.
        if (delta)
            m_LastSentState.swap(record);
    }
}

void NetworkView::ReceiveState(Net::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID)
{
    NetworkManager* manager = GetNetworkManagerForViews();
    const bool delta = UsesDeltaCompression();
    if (messageID == ID_STATE_INITIAL)
    {
        m_HasReceivedInitialState = true;
        // The sender built the initial state against no reference, so reading it against an old
        // one would not match.
        m_LastReceivedState.clear();
    }
    else if (delta && !m_HasReceivedInitialState)
    {
        // A delta update refers to a state this end does not have, so it is dropped before the
        // packer touches the stream. Without delta compression an update is complete and needs no
        // initial state.
        if (manager != nullptr)
            manager->NetworkError(FormatString("Received state update for view ID %s but no initial state has ever been "
                                               "sent. Ignoring message.\n",
                                               m_ViewID.ToString().c_str())
                                      .c_str(),
                                  GetInstanceID());
        return;
    }
    if (delta)
    {
        std::vector<uint8_t> record;
        // Records of one view tend to stay the same size, so the old capacity usually spares
        // regrowth.
        record.reserve(m_LastReceivedState.capacity());
        BitstreamPacker packer(stream, &record, m_LastReceivedState.data(), static_cast<int32_t>(m_LastReceivedState.size()),
                               true);
        SerializeObserved(manager, packer, info);
        // Replaced after decoding, because the packer reads the old record as its reference until
        // then.
        m_LastReceivedState = std::move(record);
    }
    else
    {
        BitstreamPacker packer(stream, true);
        SerializeObserved(manager, packer, info);
    }
    if (manager != nullptr)
        manager->NetworkLog(FormatString("Received state update for view ID %s\n", m_ViewID.ToString().c_str()).c_str(),
                            GetInstanceID());
}

// Links the description of script classes to the peer: the callback registers the name, and calls
// to that name then arrive in ReceiveRPC.
void NetworkView::InitializeClass()
{
    // Script classes described from now on register their RPC methods.
    SetRPCRegistrationCallback(&RegisterRPCName);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(NetworkView)
} // namespace Nuvra
