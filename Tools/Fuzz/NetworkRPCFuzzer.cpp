// Fuzz target: the decoders of remote procedure calls and state messages.
// Input byte 0 picks the decoder and the peer's role, byte 1 the receiving
// view's synchronisation mode (state messages) or the message identifier;
// the rest is the call's parameter bits or the state data. A script RPC's
// header, the four internal calls and a view's state reader over an
// observed transform must each end in a handled or dropped call, never in a
// crash, an out-of-bounds read or an allocation sized from the input.

#include "Platform/NetPeer/BitStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkManagerTestAccess.h"
#include "Runtime/Network/NetworkScriptRPC.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr Net::SystemAddress kSender{0x0100007F, 40000, 0};
constexpr NetworkViewID kViewID{0, 3, NetworkViewID::kSceneType};

enum Decoder : uint8_t
{
    kScriptRPC,
    kInstantiate,
    kDestroy,
    kViewIDBatch,
    kState,
    kDecoderCount,
};

void Inject(NetworkManager& manager, const Net::BitStream& message)
{
    std::vector<uint8_t> bytes(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
    Net::Packet packet;
    packet.systemAddress = kSender;
    packet.data = bytes.data();
    packet.length = static_cast<uint32_t>(bytes.size());
    packet.bitSize = packet.length * 8;
    manager.HandleReceivedPacket(packet);
}

// The sender joins as player 1, so group checks and relays run.
void AddSenderAsPlayer(NetworkManager& manager)
{
    Net::BitStream request;
    request.Write(static_cast<uint8_t>(ID_REQUEST_CLIENT_INIT));
    request.Write(kNetworkProtocolVersion);
    Inject(manager, request);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    RegisterNetworkClasses();
    Fuzz::StartFuzzRuntime(*argc, *argv);
    GameObject::InitializeClass();
    CreateMessageHandler();
    BuildMessageTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t decoder = data[0] % kDecoderCount;
    const bool server = (data[0] & 0x80) != 0;
    const uint8_t second = data[1];
    const uint8_t* input = data + 2;
    const size_t inputSize = size - 2;

    auto* manager = static_cast<NetworkManager*>(ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->AwakeAfterLoad(kAwakeDefault);
    manager->m_DebugLevel = 2; // every log line's formatting runs too
    if (server)
    {
        NetworkManagerTestAccess::MakeServer(*manager);
        AddSenderAsPlayer(*manager);
    }

    // A view observing its transform, and the same game object as the
    // prefab the instantiate calls name.
    SetManagerInTable(kNetworkManagerIndex, manager);
    GameObject* gameObject = CreateGameObject("Viewed", "Transform", "NetworkView", nullptr);
    SetManagerInTable(kNetworkManagerIndex, nullptr);
    // A destroy call may take the game object: it is found again by ID.
    const int32_t gameObjectID = gameObject->GetInstanceID();
    auto* view = gameObject->QueryComponent<NetworkView>();
    view->SetViewID(kViewID);
    view->SetObserved(&gameObject->GetTransform());
    view->SetStateSynchronization(second % 4);
    GUID guid;
    for (uint32_t i = 0; i < 4; ++i)
        guid.m_Data[i] = i + 1;
    manager->m_AssetToPrefab = {{StoredGUID{guid}, PPtr<GameObject>(gameObject)}};

    Net::RPCParameters call;
    call.input = input;
    call.numberOfBitsOfData = static_cast<uint32_t>(inputSize * 8);
    call.sender = kSender;
    call.remoteTimestamp = 1000;
    call.recipient = &manager->GetPeer();
    std::vector<int32_t> clones;
    switch (decoder)
    {
    case kScriptRPC:
        call.functionName = "Fuzzed";
        ReceiveRPC(&call);
        break;
    case kInstantiate:
    {
        call.functionName = "__RPCNetworkInstantiate";
        Net::BitStream stream(input, inputSize, false);
        if (Object* clone = manager->InstantiateFromStream(stream, kSender, 0))
            clones.push_back(clone->GetInstanceID());
        // The call's own path (group, relay, buffer) without a second clone
        // nobody could find again.
        manager->m_AssetToPrefab.clear();
        manager->ReceiveNetworkInstantiate(call);
        break;
    }
    case kDestroy:
        call.functionName = "__RPCNetworkDestroy";
        manager->ReceiveNetworkDestroy(call);
        break;
    case kViewIDBatch:
        call.functionName = "__RPCReceiveViewIDBatch";
        manager->ReceiveViewIDBatch(call);
        break;
    case kState:
    {
        Net::BitStream stream(input, inputSize, false);
        view->ReceiveState(stream, NetworkMessageInfo{}, (second & 0x10) != 0 ? ID_STATE_INITIAL : ID_STATE_UPDATE);
        // A second message against the record the first one left.
        Net::BitStream again(input, inputSize, false);
        view->ReceiveState(again, NetworkMessageInfo{}, ID_STATE_UPDATE);
        break;
    }
    default:
        break;
    }
    // Nothing of one input stays for the next.
    for (int32_t id : clones)
        if (Object* clone = ResolveInstanceId(id))
            DestroyObjectChecked(clone, true);
    if (Object* live = ResolveInstanceId(gameObjectID))
        DestroyObjectChecked(live, true);
    DestroySingleObject(manager);
    return 0;
}
