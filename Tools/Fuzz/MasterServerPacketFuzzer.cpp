// Fuzz target: arbitrary packets handed to the master-server client's
// message handler, as the network manager and the query peer hand them
// over: query answers, identifiers, redirects, text messages and anything
// else. The input's first byte picks the role (bit 0: a server, bit 1: the
// packets come from the master server's own address); the rest is a
// sequence of packets, each a length byte and that many bytes. Any input
// must end in handled or dropped messages, never in a crash, an
// out-of-bounds read or an allocation sized from the packet.

#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Tests/Runtime/Network/NetworkManagerTestAccess.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr Net::SystemAddress kMasterServer{0x0100007F, 23466, 0};
constexpr Net::SystemAddress kStranger{0x0100007F, 40000, 0};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    RegisterNetworkClasses();
    Fuzz::StartFuzzRuntime(*argc, *argv);
    GameObject::InitializeClass();
    CreateMessageHandler();
    BuildMessageTable();
    InitializeManagerTableClassIDs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto* manager = static_cast<NetworkManager*>(
        ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->AwakeAfterLoad(kAwakeDefault);
    manager->m_DebugLevel = 2; // every log line's formatting runs too
    auto* master = static_cast<MasterServerInterface*>(
        ProduceObject(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    master->SetMasterServerAddress(kMasterServer);
    SetManagerInTable(kNetworkManagerIndex, manager);
    SetManagerInTable(kMasterServerInterfaceIndex, master);
    const uint8_t role = data[0];
    if ((role & 1) != 0)
        NetworkManagerTestAccess::MakeServer(*manager);
    const Net::SystemAddress sender = (role & 2) != 0 ? kMasterServer : kStranger;

    size_t at = 1;
    while (at < size)
    {
        const size_t length = data[at++];
        const size_t available = std::min(length, size - at);
        if (available > 0)
        {
            std::vector<uint8_t> bytes(data + at, data + at + available);
            Net::Packet packet;
            packet.systemAddress = sender;
            packet.guid = Net::PeerGUID{42};
            packet.data = bytes.data();
            packet.length = static_cast<uint32_t>(bytes.size());
            packet.bitSize = packet.length * 8;
            master->HandlePacket(packet);
        }
        at += available;
    }
    SetManagerInTable(kMasterServerInterfaceIndex, nullptr);
    SetManagerInTable(kNetworkManagerIndex, nullptr);
    DestroySingleObject(master);
    DestroySingleObject(manager);
    return 0;
}
