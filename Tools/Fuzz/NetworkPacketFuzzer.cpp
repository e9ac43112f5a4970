// Fuzz target: arbitrary packets handed to the network manager's packet
// handler, as a server (with and without a proxy) and as a client that
// finished its initialisation. The input's first byte picks the role; the
// rest is a sequence of packets, each a length byte and that many bytes.
// Any input must end in handled or dropped messages, never in a crash, an
// out-of-bounds read or an allocation sized from the packet.

#include "Platform/NetPeer/BitStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkManagerTestAccess.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using namespace Nuvra;

// A view the state updates of the inputs can reach.
class FuzzView : public NetworkViewLink
{
public:
    NetworkViewID GetViewID() const override { return {0, 3, NetworkViewID::kSceneType}; }
    int32_t GetGroup() const override { return 0; }
    Net::SystemAddress GetOwnerAddress() const override { return Net::kUnassignedSystemAddress; }
    void SendState(NetworkManager&, bool) override {}
    void ReceiveState(Net::BitStream& stream, const NetworkMessageInfo&, uint8_t) override
    {
        float value;
        while (stream.Read(value))
        {
        }
    }
    void ResetPlayerState() override {}
    void OnPlayerSlotAllocated(int32_t) override {}
};

constexpr Net::SystemAddress kSender{0x0100007F, 40000, 0};

void Inject(NetworkManager& manager, std::vector<uint8_t> bytes)
{
    if (bytes.empty())
        return;
    Net::Packet packet;
    packet.systemAddress = kSender;
    packet.guid = Net::PeerGUID{42};
    packet.data = bytes.data();
    packet.length = static_cast<uint32_t>(bytes.size());
    packet.bitSize = packet.length * 8;
    manager.HandleReceivedPacket(packet);
}

void BecomeClient(NetworkManager& manager)
{
    Inject(manager, {Net::ID_CONNECTION_REQUEST_ACCEPTED});
    Net::BitStream init;
    init.Write(static_cast<uint8_t>(ID_CLIENT_INIT));
    for (int32_t value : {1, 0, 1})
        init.Write(value);
    init.Write(50u);
    init.Write(1u);
    init.Write(0u);
    Inject(manager, std::vector<uint8_t>(init.GetData(), init.GetData() + init.GetNumberOfBytesUsed()));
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
    if (size == 0)
        return 0;
    auto* manager = static_cast<NetworkManager*>(ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->AwakeAfterLoad(kAwakeDefault);
    manager->m_DebugLevel = 2; // every log line's formatting runs too
    FuzzView view;
    manager->AddSyncedView(view);
    manager->AddLoadedView(view);
    const uint8_t role = data[0];
    if ((role & 1) != 0)
    {
        NetworkManagerTestAccess::MakeServer(*manager);
        NetworkManagerTestAccess::UseProxy(*manager, (role & 2) != 0);
    }
    else
        BecomeClient(*manager);

    size_t at = 1;
    while (at < size)
    {
        const size_t length = data[at++];
        const size_t available = std::min(length, size - at);
        Inject(*manager, std::vector<uint8_t>(data + at, data + at + available));
        at += available;
    }
    DestroySingleObject(manager);
    return 0;
}
