// The four internal calls: view-ID batches requested and delivered, a
// prefab instantiated on every peer, a networked object destroyed on every
// peer.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptRPC.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptClassCache.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Both names must match the ones the NetworkManager constructor registers, or the receiving peer
// finds no function for the call.
constexpr const char* kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
constexpr const char* kNetworkDestroy = "__RPCNetworkDestroy";
// The shortest compact view ID: what bounds an instantiate call's count.
constexpr uint32_t kMinimumViewIDBits = 16;
// Component indices share this byte, so an instantiate call can name components 0 to 254 only.
constexpr uint8_t kInstantiateWholeGameObject = 255;

// The delivered parameter bits, read in place.
Net::BitStream ParameterStream(const Net::RPCParameters& call)
{
    // Rounded up to whole bytes: 13 bits take (13 + 7) / 8 = 2. The stream refers to the call's
    // own input, so it must not be used once the call is over.
    Net::BitStream stream(call.input, (call.numberOfBitsOfData + 7) / 8, false);
    return stream;
}

// Components of the hierarchy depth first: a game object's components in
// order, then its children in order.
template <class Visit> void VisitHierarchy(GameObject& gameObject, Visit& visit)
{
    // InstantiateFromStream hands out view IDs in this order, so the sender has to list them in
    // the same one. Visiting in another order would pair IDs with the wrong views without any
    // error, as only the count is checked.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        visit(gameObject.GetComponentAtIndex(i));
    if (Transform* transform = gameObject.QueryTransform())
    {
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                VisitHierarchy(*child, visit);
        }
    }
}
} // namespace

void NetworkManager::RequestViewIDBatch(const Net::RPCParameters& call)
{
    // The batch is booked under the sender's player index, so a sender that is not in the player
    // list gets none.
    const int32_t player = GetPlayerIndex(call.sender);
    if (player == kNoPlayerIndex)
    {
        NetworkError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = m_ViewIDAllocator.AllocateBatch(player);
    Net::BitStream parameters;
    parameters.Write(batch);
    // Straight to the sender, even a proxied one.
    if (m_Peer->RPC(kReceiveViewIDBatch, &parameters, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, call.sender, false,
                    nullptr))
        NetworkLog(FormatString("Sent batch %d of size %d to %d\n", static_cast<int>(batch),
                                static_cast<int>(m_ViewIDAllocator.GetBatchSize()), player)
                       .c_str());
    else
        NetworkError("Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatch(const Net::RPCParameters& call)
{
    Net::BitStream parameters = ParameterStream(call);
    uint32_t batch = 0;
    // Only the server hands out batches.
    if (!parameters.Read(batch) || !(call.sender == m_ServerAddress))
    {
        NetworkError("Failed receiving RPC batch index");
        return;
    }
    // A refused or truncated call has returned above, so it neither adds a batch nor counts as the
    // answer to our request.
    m_ViewIDAllocator.AddBatch(batch);
    m_ViewIDAllocator.RequestAnswered();
}

void NetworkManager::ReceiveNetworkInstantiate(const Net::RPCParameters& call)
{
    // The group is the first field and is read here only to check it; the stream is then rewound
    // so that InstantiateFromStream reads the call from its start. A call refused for its group is
    // not relayed either.
    Net::BitStream parameters = ParameterStream(call);
    int32_t group = 0;
    if (!parameters.Read(group))
    {
        NetworkError(FormatString("Dropped a truncated network instantiate call from %s", call.sender.ToString().c_str())
                         .c_str());
        return;
    }
    if (!MayReceiveGroup(call.sender, group))
    {
        NetworkInfo("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    parameters.ResetReadPosition();
    InstantiateFromStream(parameters, call.sender, call.remoteTimestamp);
    // The call goes on to the other players and into the buffer whatever
    // became of it here.
    parameters.ResetReadPosition();
    RelayRPC(call.functionName, kRPCTargetOthers | kRPCBuffered, NetworkViewID::Unassigned(), group, call.remoteTimestamp,
             call.sender, parameters);
}

Object* NetworkManager::InstantiateFromStream(Net::BitStream& stream, const Net::SystemAddress& sender, uint64_t timestamp)
{
    int32_t group = 0, count = 0;
    StoredGUID asset;
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    // Once a read fails, the && chains skip the remaining ones, so a single test after the last
    // field covers them all. The order is group, four GUID words, component index, position,
    // rotation, ID count.
    bool read = stream.Read(group);
    for (uint32_t& word : asset.m_GUID.m_Data)
        read = read && stream.Read(word);
    read = read && stream.Read(componentIndex) && stream.Read(position.x) && stream.Read(position.y) &&
           stream.Read(position.z) && stream.Read(rotation.x) && stream.Read(rotation.y) && stream.Read(rotation.z) &&
           stream.Read(rotation.w) && stream.Read(count);
    // The count comes from the network: it sizes nothing until the bits
    // left could hold that many IDs.
    if (!read || count < 0 || static_cast<uint32_t>(count) > stream.GetNumberOfUnreadBits() / kMinimumViewIDBits)
    {
        // With 100 unread bits, 100 / 16 allows at most 6 IDs, so a count of 7 ends here. Dividing
        // the bits, not multiplying the count, keeps a huge count from overflowing.
        NetworkError(FormatString("Dropped a malformed network instantiate call from %s", sender.ToString().c_str()).c_str());
        return nullptr;
    }
    std::vector<NetworkViewID> viewIDs(static_cast<size_t>(count));
    for (NetworkViewID& id : viewIDs)
    {
        // All IDs are read before anything is cloned, so a call that breaks off among them leaves
        // no object behind.
        if (!ReadViewID(stream, id))
        {
            NetworkError(FormatString("Dropped a malformed network instantiate call from %s", sender.ToString().c_str())
                             .c_str());
            return nullptr;
        }
    }

    // The binary search relies on m_AssetToPrefab being sorted by GUID, which
    // NetworkManager::Transfer sees to on reading. It yields the first entry not less than the
    // key, hence the test for equality below.
    const auto found = std::lower_bound(m_AssetToPrefab.begin(), m_AssetToPrefab.end(), asset,
                                        [](const AssetToPrefabEntry& entry, const StoredGUID& key) { return entry.first < key; });
    if (found == m_AssetToPrefab.end() || !(found->first == asset))
    {
        NetworkError("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        NetworkError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    // For a single component the component is what gets cloned, and it is also what the caller
    // gets back; its game object is picked up as the root below.
    if (componentIndex != kInstantiateWholeGameObject)
    {
        if (componentIndex >= prefab->GetComponentCount())
        {
            NetworkError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(componentIndex);
    }

    TempRemapTable context;
    // The clone is not awake yet. View IDs are assigned between this call and
    // AwakeAndActivateClonedObjects, so that Awake code already finds them in place.
    Object* clone = CloneObjectWithContext(*source, position, rotation, context);
    if (clone == nullptr)
        return nullptr;
    GameObject* root = clone->GetClassID() == ClassIDs::GameObject ? static_cast<GameObject*>(clone)
                                                                   : static_cast<Component*>(clone)->GetGameObjectPtr();

    size_t next = 0;
    bool short_ = false;
    // Takes one ID per network view, in visiting order. Three IDs for two views leave next at 2
    // and two IDs for three views set short_; either way the mismatch is logged and the object is
    // kept.
    auto assign = [&](Component& component) {
        if (!IsDerivedFrom(component.GetClassID(), ClassIDs::NetworkView))
            return;
        if (next < viewIDs.size())
            static_cast<NetworkView&>(component).AssignViewID(*this, viewIDs[next++]);
        else
            short_ = true;
    };
    if (root != nullptr)
        VisitHierarchy(*root, assign);
    if (short_ || next != viewIDs.size())
        NetworkError("Network.Instantiate received non-matching number of view id's as contained in prefab");

    // Instance IDs are noted now because the pointers may dangle after the awake step. A missing
    // root is noted as 0.
    const int32_t cloneID = clone->GetInstanceID();
    const int32_t rootID = root != nullptr ? root->GetInstanceID() : 0;
    AwakeAndActivateClonedObjects(context);

    // The scripts learn they were made over the network, as an RPC without
    // parameters. Awake may have destroyed objects: they are looked up again.
    std::vector<int32_t> scripts;
    // Collected first and called afterwards: a script's handler may destroy objects or change the
    // hierarchy, which must not happen during the walk. For the same reason each script is looked
    // up again just before its call.
    auto collect = [&](Component& component) {
        if (IsDerivedFrom(component.GetClassID(), ClassIDs::ScriptBehaviour))
            scripts.push_back(component.GetInstanceID());
    };
    if (auto* liveRoot = dynamic_cast<GameObject*>(ResolveInstanceId(rootID)))
        VisitHierarchy(*liveRoot, collect);
    for (int32_t scriptID : scripts)
    {
        auto* script = dynamic_cast<ScriptBehaviour*>(ResolveInstanceId(scriptID));
        if (script == nullptr)
            continue;
        // A missing script is reported with its game object, and the others still get their call.
        if (script->GetInstance() == nullptr)
        {
            GameObject* owner = script->GetGameObjectPtr();
            NetworkError(FormatString("Network instantiated object, %s, has a missing script component attached",
                                      owner != nullptr ? owner->GetName() : "")
                             .c_str(),
                         owner != nullptr ? owner->GetInstanceID() : 0);
            continue;
        }
        if (ScriptingMethodPtr method = script->GetMethod(kScriptMethodOnNetworkInstantiate))
        {
            Net::BitStream empty;
            DecodeAndInvokeRPC(this, *script, method, empty, sender, NetworkViewID::Unassigned(), timestamp, 0);
        }
    }
    // Looked up by ID once more, because Awake or one of the handlers may have destroyed the
    // clone.
    return ResolveInstanceId(cloneID);
}

void NetworkManager::ReceiveNetworkDestroy(const Net::RPCParameters& call)
{
    Net::BitStream parameters = ParameterStream(call);
    NetworkViewID viewID;
    if (!ReadViewID(parameters, viewID))
    {
        NetworkError(FormatString("Dropped a truncated network destroy call from %s", call.sender.ToString().c_str()).c_str());
        return;
    }
    NetworkLog(FormatString("Network destroying view ID '%s'", viewID.ToString().c_str()).c_str());
    // Any connected peer could otherwise destroy any view everywhere.
    if (IsServer() && !IsSenderViewOwner(call.sender, viewID))
    {
        NetworkError(FormatString("Refused the network destroy of view '%s' from %s, which does not own the view",
                                  viewID.ToString().c_str(), call.sender.ToString().c_str())
                         .c_str());
        return;
    }
    // Stays 0 when the view is not found here. The server still passes the call on in that case,
    // since other peers may know the view.
    int32_t group = 0;
    if (auto* view = dynamic_cast<NetworkView*>(ViewIDToNetworkView(viewID)))
    {
        // Read before the destroy, which may take the view along with its game object.
        group = view->GetGroup();
        if (GameObject* gameObject = view->GetGameObjectPtr())
            DestroyObjectChecked(gameObject, false);
    }
    else
        NetworkError(FormatString("Couldn't perform remote Network.Destroy because the network view '%s' could not be "
                                  "located.",
                                  viewID.ToString().c_str())
                         .c_str());
    // Only the server passes the call on; a client stops after its own copy. The stream is rewound
    // so that the same view ID goes out again.
    if (!IsServer())
        return;
    parameters.ResetReadPosition();
    SendRPCToAll(kNetworkDestroy, &parameters, Net::HIGH_PRIORITY, call.sender, nullptr, group);
}
} // namespace Nuvra
