#pragma once
// NetworkView (class 148): the component that gives a game object an
// identity in the multiplayer layer (its view ID) and keeps the state of one
// observed component (Rigidbody, Transform, legacy Animation) the same on
// every peer. It remembers its owner, which players have it in scope and
// which already received its full state; the first state message a player
// gets is ID_STATE_INITIAL, every later one ID_STATE_UPDATE. In mode 1 the
// updates are delta-compressed against the last record sent, and a pass in
// which nothing changed sends nothing.
//
//   NetworkView* view = gameObject->QueryComponent<NetworkView>();
//   view->SetObserved(&gameObject->GetTransform());
//   view->AssignViewID(id);   // owner follows from the ID's batch
//
// The manager calls SendState once per send tick and ReceiveState for
// every state message of this view. Main thread only.

#include "Platform/NetPeer/BitStream.h"
#include "Runtime/Network/NetworkViewLink.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class BitstreamPacker;

// What a state pass needs of a player entry.
struct StateRecipient
{
    Net::SystemAddress address;
    int32_t scopeIndex;
    uint32_t sendGroups;
    bool proxied;
};

class NetworkView : public Behaviour, public NetworkViewLink
{
    NUVRA_DECLARE_OBJECT_CLASS(NetworkView, Behaviour)
public:
    // Values of m_StateSynchronization; any other value behaves as unreliable.
    static constexpr int32_t kSyncOff = 0;
    static constexpr int32_t kSyncReliableDeltaCompressed = 1;
    static constexpr int32_t kSyncUnreliable = 2;

    NetworkView(MemLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    // --- Identity ----------------------------------------------------------
    NetworkViewID GetViewID() const override { return m_ViewID; }
    // A run-time identity (network instantiation): also sets the owner and
    // sizes the scope set to the manager's player slots.
    void AssignViewID(NetworkManager& manager, const NetworkViewID& id);
    void SetViewID(const NetworkViewID& id) { m_ViewID = id; }
    Net::SystemAddress GetOwnerAddress() const override { return m_OwnerAddress; }
    int32_t GetGroup() const override { return m_Group; }
    void SetGroup(int32_t group) { m_Group = group; }
    int32_t GetLogInstanceID() const override { return GetInstanceID(); }

    Component* GetObserved() const { return m_Observed; }
    void SetObserved(Component* observed) { m_Observed = observed; }
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    // Takes effect for the manager's lists at the next enable.
    void SetStateSynchronization(int32_t mode) { m_StateSynchronization = mode; }

    // --- Players -----------------------------------------------------------
    // Beyond the end of the set a player counts as in scope (and is set so).
    bool IsPlayerInScope(int32_t scopeIndex);
    void SetPlayerScope(int32_t scopeIndex, bool inScope);
    void MarkInitialStateSent(int32_t scopeIndex, bool sent);
    void ResetPlayerState() override; // forgets players and owner
    void OnPlayerSlotAllocated(int32_t scopeIndex) override;

    // --- State ------------------------------------------------------------
    void SendState(NetworkManager& manager, bool toServerOnly) override;
    // One pass to the players of the view's scope: to `target` alone, or
    // with `broadcast` to everyone but `target`.
    void SendStateUpdates(NetworkManager& manager, const Net::SystemAddress& target, bool broadcast);
    // Builds a state message; true when some value went in full (a change).
    bool WriteStateMessage(NetworkManager& manager, Net::BitStream& stream, std::vector<uint8_t>* newRecord,
                           const std::vector<uint8_t>* reference, uint8_t messageID);
    void ReceiveState(Net::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID) override;
    const std::vector<uint8_t>& GetLastSentState() const { return m_LastSentState; }
    const std::vector<uint8_t>& GetLastReceivedState() const { return m_LastReceivedState; }
    bool HasReceivedInitialState() const { return m_HasReceivedInitialState; }

    // --- Object operations ---------------------------------------------------
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void ResetToDefaults() override;

protected:
    ~NetworkView() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    bool UsesDeltaCompression() const { return m_StateSynchronization == kSyncReliableDeltaCompressed; }
    // Serialises the observed component both ways; false when there is
    // none or it is of a kind the engine cannot pack. `info` is what an
    // observed script is told of the message.
    bool SerializeObserved(NetworkManager* manager, BitstreamPacker& packer, const NetworkMessageInfo& info);
    void SendToRecipients(NetworkManager& manager, const std::vector<const StateRecipient*>& recipients,
                          const Net::BitStream& message, Net::PacketReliability reliability, bool initial);

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    Net::SystemAddress m_OwnerAddress{0, 0xFFFF, 0xFFFF};
    int32_t m_Group = 0;
    int32_t m_StateSynchronization = kSyncReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent; // by player scope index
    std::vector<bool> m_Scope;            // by player scope index
    bool m_HasReceivedInitialState = false;
};
} // namespace Nuvra
