/*
 * Times the networking layer against plain counterparts in five pairs: manager messages against
 * raw ENet packets, bit-stream fields against memcpy, view state passes against hand-packed
 * values, relayed calls against one send, and proxied calls against direct ones. Servers, clients
 * and the proxy share one process and one thread over loopback, so nothing arrives until a
 * benchmark runs the peers' frames itself, and each waiting loop has to pump both ends. Registered
 * call handlers report through file-level counters, which a benchmark resets before it counts. The
 * names given at the bottom pair a reference with its rival, and main sets up the runtime before
 * running them.
 */
#include "Platform/NetPeer/BitStream.h"
#include "Platform/NetPeer/LocalServers.h"
#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkManagerTestAccess.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
// With 10,000 messages and a client frame after every 64th, the send loop runs 156 client frames
// covering 9,984 messages. The last 16 are left to the loop that waits for the full count.
constexpr int kMessages = 10000;
constexpr size_t kMessageBytes = 64;

// Stands in for a real view on the receiving client and does nothing but count the state updates
// handed to it. The count is what ends the waiting loop in ManagerMessages, so an update that is
// not counted keeps that loop running.
class CountingView : public NetworkViewLink
{
public:
    NetworkViewID GetViewID() const override { return {0, 3, NetworkViewID::kSceneType}; }
    int32_t GetGroup() const override { return 0; }
    Net::SystemAddress GetOwnerAddress() const override { return Net::kUnassignedSystemAddress; }
    void SendState(NetworkManager&, bool) override {}
    void ReceiveState(Net::BitStream& stream, const NetworkMessageInfo&, uint8_t) override
    {
        // The body fits because the whole message is 64 bytes and the identifier and view ID have
        // already taken part of it. Growing the message without kMessageBytes would overrun this
        // array.
        uint8_t body[kMessageBytes];
        if (stream.ReadBytes(body, stream.GetNumberOfUnreadBits() / 8))
            ++m_Received;
    }
    void ResetPlayerState() override {}
    void OnPlayerSlotAllocated(int32_t) override {}
    int m_Received = 0;
};

// Builds a manager outside any scene, so the awake call that loading would make is made by hand.
// The caller owns the result and ends it with DestroySingleObject, after disconnecting it.
NetworkManager* MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(ProduceObject(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->AwakeAfterLoad(kAwakeDefault);
    return manager;
}

// A server manager sends state updates (identifier, compact view ID, a
// body filling the message to 64 bytes) to a client manager, whose frames
// hand them to the view.
void ManagerMessages(benchmark::State& state)
{
    NetworkManager* server = MakeManager();
    NetworkManager* client = MakeManager();
    server->GetPeer().Startup(4, 0);
    NetworkManagerTestAccess::MakeServer(*server);
    client->GetPeer().Startup(2, 0);
    // The port is read back from the server's peer instead of being fixed here, so the server has
    // to be started before the client can connect.
    client->GetPeer().Connect("127.0.0.1", server->GetPeer().GetInternalID().port, "", 12, 500);
    // Both sides must agree before going on: the client has to see itself as connected, and the
    // server needs a player entry, since the target address is looked up from it below. Both
    // managers run on this thread, so each turn gives both a frame.
    while (!client->IsClient() || server->GetPlayerCount() == 0)
    {
        server->NetworkUpdate();
        client->NetworkUpdate();
    }
    CountingView view;
    // The view lives on the stack of this function and is still alive when the client is destroyed
    // at the end. Keep it declared outside the timing loop.
    client->AddSyncedView(view);
    Net::BitStream message;
    message.Write(static_cast<uint8_t>(ID_STATE_UPDATE));
    // Uses the ID the counting view itself reports, so the client can match the update to that
    // view. The message is built once and the same bytes are sent each time, which keeps building
    // it out of the measurement.
    WriteViewID(message, view.GetViewID());
    while (message.GetNumberOfBytesUsed() < kMessageBytes)
        message.Write(static_cast<uint8_t>(0x5A));
    const Net::SystemAddress target = server->GetPlayerAddress(1);

    for (auto _ : state)
    {
        view.m_Received = 0;
        for (int i = 0; i < kMessages; ++i)
        {
            server->GetPeer().Send(message, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, target, false);
            // Taking messages in batches of 64 keeps the client working alongside the sender
            // instead of facing all 10,000 at once. The server gets no frame of its own in this
            // loop, only in the one that follows.
            if (i % 64 == 63)
                client->NetworkUpdate();
        }
        while (view.m_Received < kMessages)
        {
            // The server needs frames here too, as reliable sending depends on its handling
            // acknowledgements and resending what was lost.
            server->NetworkUpdate();
            client->NetworkUpdate();
        }
    }
    client->Disconnect(0, true);
    server->Disconnect(0, true);
    DestroySingleObject(client);
    DestroySingleObject(server);
}

// The same bytes as raw ENet packets between two hosts, sent reliably on
// channel 0 with a flush per packet, received with the host's service.
void RawEnetMessages(benchmark::State& state)
{
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system choose a free port, which is why the bound address is read back from
    // the socket before the client connects to it. The client host reuses the same address and so
    // gets a free port of its own.
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    ENetHost* client = enet_host_create(&address, 2, 2, 0, 0);
    ENetPeer* toServer = enet_host_connect(client, &bound, 2, 0);
    ENetPeer* toClient = nullptr;
    ENetEvent event;
    bool clientConnected = false;
    while (toClient == nullptr || !clientConnected)
    {
        // A timeout of 0 makes the service call return at once, which matters because both hosts
        // are served from this one thread. Blocking in one would stop the other from answering the
        // handshake.
        if (enet_host_service(server, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            toClient = event.peer;
        if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            clientConnected = true;
    }
    uint8_t bytes[kMessageBytes];
    std::memset(bytes, 0x5A, sizeof bytes);
    for (auto _ : state)
    {
        int received = 0;
        // Empties the client's event queue and counts the packets. It captures by reference, so it
        // adds to this iteration's count and reuses the event declared outside the loop.
        auto drain = [&] {
            while (enet_host_service(client, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    uint8_t copy[kMessageBytes];
                    // The length comes from the packet, and it fits because the sender below
                    // always sends exactly kMessageBytes. The copy gives this side reading work
                    // comparable to the view's ReadBytes.
                    std::memcpy(copy, event.packet->data, event.packet->dataLength);
                    benchmark::DoNotOptimize(copy);
                    ++received;
                    // A received packet belongs to the application, so it has to be destroyed here
                    // or each message would leak.
                    enet_packet_destroy(event.packet);
                }
            }
        };
        for (int i = 0; i < kMessages; ++i)
        {
            // Creating the packet copies the bytes, so the one array serves all sends. Once a send
            // succeeds, ENet owns the packet and frees it after delivery.
            enet_peer_send(toClient, 0, enet_packet_create(bytes, sizeof bytes, ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(server);
            if (i % 64 == 63)
                drain();
        }
        while (received < kMessages)
        {
            // The events themselves are of no interest. Servicing the host is what processes the
            // client's acknowledgements and resends lost packets, so the loop has an empty body.
            while (enet_host_service(server, &event, 0) > 0)
            {
            }
            drain();
        }
    }
    enet_peer_reset(toServer);
    enet_host_destroy(client);
    enet_host_destroy(server);
}

// Mixed fields: a byte, a bool, two 32-bit integers, three floats and a
// 14-bit number, written and read back 1,000 times.
void BitStreamFields(benchmark::State& state)
{
    Net::BitStream stream;
    for (auto _ : state)
    {
        // The stream is kept across iterations and emptied here, so each iteration writes and
        // reads its own 1,000 records from the start.
        stream.Reset();
        for (int i = 0; i < 1000; ++i)
        {
            stream.Write(static_cast<uint8_t>(i));
            stream.Write((i & 1) != 0);
            stream.Write(static_cast<int32_t>(i));
            stream.Write(static_cast<int32_t>(-i));
            stream.Write(1.0f * i);
            stream.Write(2.0f * i);
            stream.Write(3.0f * i);
            // The mask keeps the value within the 14 bits written. As i stays below 1,000 and 14
            // bits hold up to 16,383, it changes nothing for these inputs.
            stream.WriteBitsOf(static_cast<uint32_t>(i) & 0x3FFF, 14);
        }
        uint8_t b = 0;
        bool flag = false;
        int32_t x = 0, y = 0;
        float f0 = 0, f1 = 0, f2 = 0;
        uint32_t n = 0;
        // The fields carry no tags, so they have to be read in the order and with the types and
        // widths they were written. One mismatch would shift everything after it.
        for (int i = 0; i < 1000; ++i)
        {
            stream.Read(b);
            stream.Read(flag);
            stream.Read(x);
            stream.Read(y);
            stream.Read(f0);
            stream.Read(f1);
            stream.Read(f2);
            stream.ReadBitsOf(n, 14);
        }
        // Using the last record's values in one sum keeps the compiler from treating the reads as
        // dead code.
        benchmark::DoNotOptimize(b + flag + x + y + f0 + f1 + f2 + n);
    }
}

// The same fields packed bytewise with memcpy, written and read back.
void MemcpyFields(benchmark::State& state)
{
    // One record takes 1 + 1 + 4 + 4 + 4 + 4 + 4 + 2 = 24 bytes, without padding. The buffer is
    // allocated once, outside the timing loop.
    std::vector<uint8_t> buffer(1000 * 24);
    for (auto _ : state)
    {
        uint8_t* at = buffer.data();
        for (int i = 0; i < 1000; ++i)
        {
            const uint8_t b = static_cast<uint8_t>(i);
            const uint8_t flag = (i & 1) != 0;
            const int32_t x = i, y = -i;
            const float f0 = 1.0f * i, f1 = 2.0f * i, f2 = 3.0f * i;
            const uint16_t n = static_cast<uint16_t>(i & 0x3FFF);
            std::memcpy(at, &b, 1);
            std::memcpy(at + 1, &flag, 1);
            // Offset 2 is not aligned for a 32-bit value, and neither are those of the other
            // four-byte fields. memcpy is valid at any alignment, whereas a cast pointer would not
            // be.
            std::memcpy(at + 2, &x, 4);
            std::memcpy(at + 6, &y, 4);
            std::memcpy(at + 10, &f0, 4);
            std::memcpy(at + 14, &f1, 4);
            std::memcpy(at + 18, &f2, 4);
            std::memcpy(at + 22, &n, 2);
            at += 24;
        }
        // A compiler barrier between the writing and the reading pass, so that the stores are not
        // simply forwarded or dropped.
        benchmark::ClobberMemory();
        uint8_t b, flag;
        int32_t x, y;
        float f0, f1, f2;
        uint16_t n;
        at = buffer.data();
        for (int i = 0; i < 1000; ++i)
        {
            std::memcpy(&b, at, 1);
            std::memcpy(&flag, at + 1, 1);
            std::memcpy(&x, at + 2, 4);
            std::memcpy(&y, at + 6, 4);
            std::memcpy(&f0, at + 10, 4);
            std::memcpy(&f1, at + 14, 4);
            std::memcpy(&f2, at + 18, 4);
            std::memcpy(&n, at + 22, 2);
            at += 24;
            benchmark::DoNotOptimize(b + flag + x + y + f0 + f1 + f2 + n);
        }
    }
}

constexpr int kViews = 1000;
// Steps of 10 from index 0 to 990 move 100 of the 1,000 views. Both state pass benchmarks use this
// step, which keeps the amount of changed data the same on the two sides.
constexpr int kMovingEvery = 10; // a tenth of the views move each pass

// A server with two connected clients, every manager's frame run until both
// joined.
struct ServerWithClients
{
    // The managers are made by member initializers, so all three exist before the constructor body
    // starts connecting them.
    NetworkManager* server = MakeManager();
    NetworkManager* clients[2] = {MakeManager(), MakeManager()};

    ServerWithClients()
    {
        server->GetPeer().Startup(4, 0);
        NetworkManagerTestAccess::MakeServer(*server);
        for (NetworkManager* client : clients)
        {
            client->GetPeer().Startup(2, 0);
            client->GetPeer().Connect("127.0.0.1", server->GetPeer().GetInternalID().port, "", 12, 500);
        }
        // Waits for the server's count as well as both clients' own state, as the two sides learn
        // of a connection in different frames.
        while (server->GetPlayerCount() < 2 || !clients[0]->IsClient() || !clients[1]->IsClient())
            Pump();
        server->m_Sendrate = 0.0f; // passes only when the benchmark runs them
    }
    ~ServerWithClients()
    {
        for (NetworkManager* client : clients)
        {
            client->Disconnect(0, true);
            DestroySingleObject(client);
        }
        server->Disconnect(0, true);
        DestroySingleObject(server);
    }
    // One frame for each manager, server first, so what the server sends in its frame can reach
    // the clients in theirs.
    void Pump()
    {
        server->NetworkUpdate();
        for (NetworkManager* client : clients)
            client->NetworkUpdate();
    }
};

// One state pass of 1,000 views observing transforms (reliable, delta
// compressed), a tenth of them moved since the last pass, to two clients.
void ViewStatePass(benchmark::State& state)
{
    ServerWithClients peers;
    std::vector<GameObject*> objects;
    std::vector<NetworkView*> views;
    std::vector<GameObject*> remote;
    // The table has one slot for the network manager, yet this process holds three. The slot is
    // therefore switched before each set of views is created: first the server, then each client
    // in turn.
    SetManagerInTable(kNetworkManagerIndex, peers.server);
    for (int i = 0; i < kViews; ++i)
    {
        GameObject* gameObject = CreateGameObject("Viewed", "Transform", "NetworkView", nullptr);
        auto* view = gameObject->QueryComponent<NetworkView>();
        // IDs run from 1 to 1,000 and are repeated exactly on both clients below. That is how a
        // state sent for the server's view finds its counterpart, so the two formulas must stay
        // the same.
        view->SetViewID(NetworkViewID{0, static_cast<uint32_t>(i + 1), NetworkViewID::kSceneType});
        view->SetObserved(&gameObject->GetTransform());
        objects.push_back(gameObject);
        views.push_back(view);
    }
    // The clients hold the same views, so what arrives is applied.
    for (NetworkManager* client : peers.clients)
    {
        SetManagerInTable(kNetworkManagerIndex, client);
        for (int i = 0; i < kViews; ++i)
        {
            GameObject* gameObject = CreateGameObject("Remote", "Transform", "NetworkView", nullptr);
            auto* view = gameObject->QueryComponent<NetworkView>();
            view->SetViewID(NetworkViewID{0, static_cast<uint32_t>(i + 1), NetworkViewID::kSceneType});
            view->SetObserved(&gameObject->GetTransform());
            remote.push_back(gameObject);
        }
    }
    // Set-up is done, so no manager stays in the table. The passes below are called on the server
    // directly.
    SetManagerInTable(kNetworkManagerIndex, nullptr);
    // Run before the timing loop so that the first full states are not measured. Later passes then
    // have only the moved views' changes to send.
    peers.server->RunStatePass(); // the initial states
    float step = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Delivers the previous pass while the clock is stopped, so the time covers the server's
        // building and sending and not the clients' receiving.
        peers.Pump();
        // A new step each pass gives the moved views a position that differs from the last one.
        // The third pass, for example, sets (3, 1.5, 0); with an unchanged value there would be no
        // delta to send.
        step += 1.0f;
        for (int i = 0; i < kViews; i += kMovingEvery)
            objects[i]->GetTransform().SetLocalPosition(Vector3f(step, 0.5f * step, 0.0f));
        state.ResumeTiming();
        peers.server->RunStatePass();
    }
    // The objects go first, by hand. The managers follow when peers leaves scope at the end of the
    // function.
    for (GameObject* gameObject : objects)
        DestroyObjectChecked(gameObject, true);
    for (GameObject* gameObject : remote)
        DestroyObjectChecked(gameObject, true);
}

// The same changed values (a view number and the transform's ten floats per
// moved view) written into one raw ENet packet per client.
void RawChangedValues(benchmark::State& state)
{
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    ENetHost* server = enet_host_create(&address, 4, 2, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    ENetHost* clients[2] = {enet_host_create(&address, 2, 2, 0, 0), enet_host_create(&address, 2, 2, 0, 0)};
    std::vector<ENetPeer*> toClients;
    ENetEvent event;
    for (ENetHost* client : clients)
        enet_host_connect(client, &bound, 2, 0);
    int connected = 0;
    // Each side reports its own connect event, so the loop needs two peers on the server and two
    // events on the clients. The order of toClients does not matter, since both get the same
    // bytes.
    while (toClients.size() < 2 || connected < 2)
    {
        if (enet_host_service(server, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            toClients.push_back(event.peer);
        for (ENetHost* client : clients)
            if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                ++connected;
    }
    std::vector<Transform*> transforms;
    for (int i = 0; i < kViews; ++i)
        transforms.push_back(&CreateGameObject("Plain", "Transform", nullptr)->GetTransform());
    std::vector<uint8_t> bytes;
    float step = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Takes in the previous pass with the clock stopped, as the view benchmark does with Pump.
        // Received packets are destroyed here because the receiver owns them.
        for (ENetHost* client : clients)
            while (enet_host_service(client, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
        while (enet_host_service(server, &event, 0) > 0)
        {
        }
        step += 1.0f;
        for (int i = 0; i < kViews; i += kMovingEvery)
            transforms[i]->SetLocalPosition(Vector3f(step, 0.5f * step, 0.0f));
        state.ResumeTiming();
        // Clearing keeps the vector's capacity, so after the first pass filling it needs no new
        // allocation.
        bytes.clear();
        for (int i = 0; i < kViews; i += kMovingEvery)
        {
            const Transform& transform = *transforms[i];
            // Numbers run up to 991 here and 1,000 at most, well within 16 bits. An entry is 2 +
            // 40 = 42 bytes, so 100 moved views make a packet of 4,200 bytes, which ENet splits
            // into fragments under its default packet size.
            const uint16_t number = static_cast<uint16_t>(i + 1);
            const float values[10] = {transform.GetLocalPosition().x, transform.GetLocalPosition().y,
                                      transform.GetLocalPosition().z, transform.GetLocalRotation().x,
                                      transform.GetLocalRotation().y, transform.GetLocalRotation().z,
                                      transform.GetLocalRotation().w, transform.GetLocalScale().x,
                                      transform.GetLocalScale().y,    transform.GetLocalScale().z};
            const auto* numberBytes = reinterpret_cast<const uint8_t*>(&number);
            bytes.insert(bytes.end(), numberBytes, numberBytes + sizeof number);
            const auto* valueBytes = reinterpret_cast<const uint8_t*>(values);
            bytes.insert(bytes.end(), valueBytes, valueBytes + sizeof values);
        }
        // Each peer gets a packet of its own with its own copy of the bytes, so the vector can be
        // reused in the next pass. The flush then sends within the timed part what would otherwise
        // wait for the next service call.
        for (ENetPeer* peer : toClients)
            enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(server);
    }
    for (Transform* transform : transforms)
        DestroyObjectChecked(transform->GetGameObjectPtr(), true);
    enet_host_destroy(clients[0]);
    enet_host_destroy(clients[1]);
    enet_host_destroy(server);
}

constexpr int kRelayClients = 64;
constexpr int kRelayHz = 30;
constexpr int kRelaySeconds = 10;
// 30 Hz for 10 s gives 300 ticks. With 64 clients that makes 19,200 calls to relay, and at 63
// receivers each, 1,209,600 deliveries.
constexpr int kRelayTicks = kRelayHz * kRelaySeconds;
constexpr int kCallBytes = 32;

// The server manager the relay function hands calls to, and what the
// clients have received.
NetworkManager* g_RelayServer = nullptr;
// These counters are filled by the call handlers, which receive nothing but the call itself and so
// cannot reach a benchmark's locals. RelayedCalls resets them before each run.
int64_t g_Delivered = 0;
int64_t g_Relayed = 0;
// Each delivered call's time from its send to its arrival (microseconds).
std::vector<int64_t> g_Latencies;

using SteadyClock = std::chrono::steady_clock;

int64_t MicrosecondsNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now().time_since_epoch()).count();
}

// Server side: a call from a client goes on to every other player, every
// second one also into the buffer (modes 1 and 5, as script RPCs to
// "others" leave them).
void RelayBenchCall(Net::RPCParameters* call)
{
    // The length comes in bits and is rounded up to whole bytes: 250 bits give 257 / 8 = 32 bytes,
    // and 256 bits give 32 as well.
    Net::BitStream parameters(call->input, (call->numberOfBitsOfData + 7) / 8, false);
    int32_t mode = 0;
    parameters.Read(mode);
    // Reading the mode moved the read position. Rewinding passes the whole call on, so the
    // receiving client finds the mode at the front again and the send time right after it.
    parameters.ResetReadPosition();
    g_RelayServer->RelayRPC("BenchCall", mode, NetworkViewID::Unassigned(), 0, call->remoteTimestamp, call->sender,
                            parameters);
    ++g_Relayed;
}

void CountBenchCall(Net::RPCParameters* call)
{
    Net::BitStream parameters(call->input, (call->numberOfBitsOfData + 7) / 8, false);
    int32_t mode = 0;
    int64_t sent = 0;
    // The latency is recorded only if both fields can be read, while the delivery is counted
    // either way. There may thus be fewer latencies than deliveries, but not more.
    if (parameters.Read(mode) && parameters.Read(sent))
        g_Latencies.push_back(MicrosecondsNow() - sent);
    ++g_Delivered;
}

// The call's mode, the time it is sent (this process's steady clock, which
// every peer here shares), then padding.
Net::BitStream BenchCallParameters(int32_t mode)
{
    Net::BitStream parameters;
    parameters.Write(mode);
    parameters.Write(static_cast<int64_t>(MicrosecondsNow()));
    while (parameters.GetNumberOfBytesUsed() < kCallBytes)
        parameters.Write(static_cast<uint8_t>(0x3C));
    return parameters;
}

// A server and 64 clients on 127.0.0.1, all joined.
struct RelayWorld
{
    NetworkManager* server = MakeManager();
    std::vector<NetworkManager*> clients;

    RelayWorld()
    {
        server->GetPeer().Startup(kRelayClients, 0);
        NetworkManagerTestAccess::MakeServer(*server);
        server->m_Sendrate = 0.0f;
        server->RegisterRPC("BenchCall", &RelayBenchCall);
        // Set before any client connects, so the relay function has its server when the first call
        // arrives. The destructor clears it again, and with a single global only one RelayWorld
        // can exist at a time.
        g_RelayServer = server;
        for (int i = 0; i < kRelayClients; ++i)
        {
            NetworkManager* client = MakeManager();
            client->GetPeer().Startup(2, 0);
            client->GetPeer().Connect("127.0.0.1", server->GetPeer().GetInternalID().port, "", 12, 500);
            client->RegisterRPC("BenchCall", &CountBenchCall);
            clients.push_back(client);
        }
        // Asks the server first, since its count settles the question without visiting 64 clients.
        // Each client must then also see itself as joined, or its first call could come too early.
        auto joined = [&] {
            if (server->GetPlayerCount() < kRelayClients)
                return false;
            for (NetworkManager* client : clients)
                if (!client->IsClient())
                    return false;
            return true;
        };
        while (!joined())
            PumpClients();
    }
    ~RelayWorld()
    {
        for (NetworkManager* client : clients)
        {
            client->Disconnect(0, true);
            DestroySingleObject(client);
        }
        server->Disconnect(0, true);
        DestroySingleObject(server);
        g_RelayServer = nullptr;
    }
    void PumpClients()
    {
        server->NetworkUpdate();
        for (NetworkManager* client : clients)
            client->NetworkUpdate();
    }
};

double SecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The latency below which the given share of the deliveries arrived, in
// milliseconds.
double LatencyPercentileMs(std::vector<int64_t>& latencies, double share)
{
    if (latencies.empty())
        return 0.0;
    // The index is cut to the last element, so a share of 1.0 gives the maximum. With 200
    // latencies, 0.5 picks index 100, and 1.0 would give 200 and is held to 199.
    const size_t index = std::min(latencies.size() - 1, static_cast<size_t>(share * double(latencies.size())));
    // Puts only the wanted element in its sorted place, which is cheaper than a full sort. It
    // reorders the caller's vector, which does no harm as the order of arrival is not used
    // afterwards.
    std::nth_element(latencies.begin(), latencies.begin() + std::ptrdiff_t(index), latencies.end());
    return double(latencies[index]) / 1000.0;
}

// 64 clients each send one call per tick at 30 Hz for 10 s; the server
// relays each to the 63 others (half of them buffered too). The time is the
// server's own (its frame updates, where the relays run) per relayed call;
// every call must arrive. The counters give the latency from a client's
// send to another client's delivery (median, 99th percentile, worst).
void RelayedCalls(benchmark::State& state)
{
    RelayWorld world;
    for (auto _ : state)
    {
        g_Delivered = 0;
        g_Relayed = 0;
        g_Latencies.clear();
        // Room for all 1,209,600 latencies is taken up front, so that the vector does not grow and
        // copy itself during the run.
        g_Latencies.reserve(size_t{kRelayTicks} * kRelayClients * (kRelayClients - 1));
        world.server->ClearRPCBuffer();
        double serverSeconds = 0.0;
        int lateTicks = 0;
        const auto start = SteadyClock::now();
        // Whole microseconds: 1,000,000 / 30 gives 33,333, so the 300 ticks end after 9.9999 s.
        const auto tickLength = std::chrono::microseconds(1000000 / kRelayHz);
        for (int tick = 0; tick < kRelayTicks; ++tick)
        {
            const uint64_t now = Net::GetTimeMS();
            for (int i = 0; i < kRelayClients; ++i)
            {
                NetworkManager& client = *world.clients[i];
                // Each client alternates between the modes from tick to tick, and within a tick 32
                // clients send each of them. Over the run that makes 9,600 calls of either mode.
                const Net::BitStream parameters = BenchCallParameters((tick + i) % 2 == 0 ? 1 : 5);
                client.GetPeer().RPC("BenchCall", &parameters, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                     client.GetServerAddress(), false, &now);
            }
            // Every peer's frame until the tick is over.
            const auto tickEnd = start + tickLength * (tick + 1);
            // The end is reckoned from the common start and not from the previous tick, so one
            // slow tick does not push back the rest. A tick is late if its time is already over
            // once the calls are sent. The loop below still runs one frame then, as it tests the
            // clock last.
            if (SteadyClock::now() > tickEnd)
                ++lateTicks;
            do
            {
                const auto serverStart = SteadyClock::now();
                world.server->NetworkUpdate();
                // Adds up the server's frames alone, although the clients run on the same thread.
                // Frames that find nothing to relay count too.
                serverSeconds += SecondsSince(serverStart);
                for (NetworkManager* client : world.clients)
                    client->NetworkUpdate();
            } while (SteadyClock::now() < tickEnd);
        }
        // Whatever is still on its way gets a few seconds more.
        const int64_t expected = int64_t{kRelayTicks} * kRelayClients * (kRelayClients - 1);
        const auto drainStart = SteadyClock::now();
        // Ends as soon as all deliveries are in, or after 5 s, so a lost call leads to the error
        // below and not to an endless wait.
        while (g_Delivered < expected && SecondsSince(drainStart) < 5.0)
        {
            const auto serverStart = SteadyClock::now();
            world.server->NetworkUpdate();
            serverSeconds += SecondsSince(serverStart);
            for (NetworkManager* client : world.clients)
                client->NetworkUpdate();
        }
        // The run reports the server's time per relayed call, not its length. With no relays at
        // all it reports 0 instead of dividing by zero.
        state.SetIterationTime(g_Relayed > 0 ? serverSeconds / static_cast<double>(g_Relayed) : 0.0);
        state.counters["calls_relayed"] = static_cast<double>(g_Relayed);
        state.counters["delivered_share"] = static_cast<double>(g_Delivered) / static_cast<double>(expected);
        state.counters["late_ticks"] = lateTicks;
        state.counters["drain_s"] = SecondsSince(drainStart);
        state.counters["buffered"] = static_cast<double>(world.server->GetRPCBufferCount());
        state.counters["p50_ms"] = LatencyPercentileMs(g_Latencies, 0.50);
        state.counters["p99_ms"] = LatencyPercentileMs(g_Latencies, 0.99);
        state.counters["max_ms"] = LatencyPercentileMs(g_Latencies, 1.0);
        if (g_Delivered != expected)
        {
            std::fprintf(stderr, "relay: %lld of %lld calls delivered (%.1f%%)\n", static_cast<long long>(g_Delivered),
                         static_cast<long long>(expected), 100.0 * double(g_Delivered) / double(expected));
            state.SkipWithError("not every relayed call was delivered");
        }
    }
}

// The reference: one send of the same call from the server to one client,
// timed alone (the clients take what arrives between batches).
void SingleSend(benchmark::State& state)
{
    RelayWorld world;
    // Built once, so the send time inside grows old. That has no effect here, as this benchmark
    // reports no latencies and RelayedCalls clears the list before its own run.
    const Net::BitStream parameters = BenchCallParameters(1);
    const Net::SystemAddress target = world.server->GetPlayerAddress(1);
    int sent = 0;
    for (auto _ : state)
    {
        const uint64_t now = Net::GetTimeMS();
        const auto start = SteadyClock::now();
        world.server->GetPeer().RPC("BenchCall", &parameters, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0, target,
                                    false, &now);
        state.SetIterationTime(SecondsSince(start));
        // Every 64 sends the peers run a frame to clear what has queued up. It comes after the
        // iteration time is set, so it is not measured.
        if (++sent % kRelayClients == 0)
            world.PumpClients();
    }
}

constexpr int kProxiedCalls = 10000;
int64_t g_ProxiedCallsReceived = 0;

void CountProxiedCall(Net::RPCParameters*)
{
    ++g_ProxiedCallsReceived;
}

// A server and one client on 127.0.0.1, joined directly or through our
// proxy server (whose peer this thread serves between the managers' frames).
struct ProxyWorld
{
    // Declared before the proxy that is built on it. The destructor keeps the matching order: the
    // proxy is released first, and then its peer is shut down.
    Net::Peer proxyPeer;
    std::unique_ptr<Net::LocalProxyServer> proxy;
    NetworkManager* server = MakeManager();
    NetworkManager* client = MakeManager();

    explicit ProxyWorld(bool throughProxy)
    {
        server->GetPeer().Startup(4, 0);
        NetworkManagerTestAccess::MakeServer(*server);
        server->m_Sendrate = 0.0f;
        server->RegisterRPC("ProxiedCall", &CountProxiedCall);
        client->GetPeer().Startup(2, 0);
        client->m_Sendrate = 0.0f;
        const uint16_t serverPort = server->GetPeer().GetInternalID().port;
        if (throughProxy)
        {
            proxyPeer.Startup(8, 0);
            proxy = std::make_unique<Net::LocalProxyServer>(proxyPeer);
            for (NetworkManager* manager : {server, client})
            {
                manager->SetUseProxy(true);
                manager->SetProxyAddress(proxyPeer.GetInternalID());
            }
            server->GetPeer().Connect("127.0.0.1", proxyPeer.GetInternalID().port, "", 12, 500);
            // The relay port stays 0 until the server has one from the proxy, so the client
            // connects only after that. Pump serves the proxy as well, without which this wait
            // would not end.
            while (server->GetRelayPort() == 0)
                Pump();
            // The client names the server by its own port, not the relay port. The proxy settings
            // made above are what send the connection through the proxy.
            client->ClientConnect("127.0.0.1", serverPort, "");
        }
        else
            client->GetPeer().Connect("127.0.0.1", serverPort, "", 12, 500);
        while (!client->IsClient() || server->GetPlayerCount() == 0)
            Pump();
    }
    ~ProxyWorld()
    {
        client->Disconnect(0, true);
        server->Disconnect(0, true);
        DestroySingleObject(client);
        DestroySingleObject(server);
        proxy.reset();
        proxyPeer.Shutdown(0);
    }
    void Pump()
    {
        // The proxy is served between the two managers, so a call from the client can pass through
        // it and reach the server within a single pump. Without a proxy that step is skipped.
        client->NetworkUpdate();
        if (proxy != nullptr)
            Net::ServeLocalServers(proxyPeer);
        server->NetworkUpdate();
    }
};

// 10,000 calls of 32 bytes from the client to the server, every one
// handled by the server's registered function; through the proxy each
// crosses two connections and is framed twice.
void ProxiedCalls(benchmark::State& state, bool throughProxy)
{
    ProxyWorld world(throughProxy);
    const Net::BitStream parameters = BenchCallParameters(1);
    for (auto _ : state)
    {
        g_ProxiedCallsReceived = 0;
        for (int i = 0; i < kProxiedCalls; ++i)
        {
            world.client->GetPeer().RPC("ProxiedCall", &parameters, Net::HIGH_PRIORITY, Net::RELIABLE_ORDERED, 0,
                                        world.client->GetServerAddress(), false, nullptr);
            if (i % 64 == 63)
                world.Pump();
        }
        while (g_ProxiedCallsReceived < kProxiedCalls)
            world.Pump();
    }
    // The waiting loop stops at 10,000 or more, so this check catches a count that went over, such
    // as 10,001 after a call was handled twice. It sees the last iteration, as the counter
    // restarts with each one.
    if (g_ProxiedCallsReceived != kProxiedCalls)
        state.SkipWithError("not every call arrived");
}

// BENCHMARK registers a function that takes the state alone, so this wrapper and the next fix the
// proxy choice.
void DirectCalls(benchmark::State& state)
{
    ProxiedCalls(state, false);
}

void CallsThroughProxy(benchmark::State& state)
{
    ProxiedCalls(state, true);
}

// The part before the slash names the pair and the part after it the variant. Main passes
// "reference" to the ratio runner, so each pair needs one variant of exactly that name, and both
// variants use the same time unit.
BENCHMARK(RawChangedValues)->Name("StatePass1000Views/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(ViewStatePass)->Name("StatePass1000Views/views")->Unit(benchmark::kMicrosecond);
BENCHMARK(RawEnetMessages)->Name("Messages10000/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(ManagerMessages)->Name("Messages10000/manager")->Unit(benchmark::kMillisecond);
BENCHMARK(SingleSend)->Name("RelayedRPC64Clients/reference")->UseManualTime()->Unit(benchmark::kMicrosecond);
// Fixed at one iteration because one takes about 10 s while reporting only the time per call. Left
// to itself, the library would repeat it many times to gather enough reported time.
BENCHMARK(RelayedCalls)
    ->Name("RelayedRPC64Clients/relay")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectCalls)->Name("ProxiedRPC10000/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(CallsThroughProxy)->Name("ProxiedRPC10000/proxy")->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyFields)->Name("MixedFields/reference");
BENCHMARK(BitStreamFields)->Name("MixedFields/bitstream");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // ENet has to be initialized before any host is created. The benchmarks were merely registered
    // during static initialization and run in the last call, after all of this.
    enet_initialize();
    Nuvra::RegisterEngineClasses();
    Nuvra::RegisterPlayerClasses();
    Nuvra::RegisterNetworkClasses();
    // Comes after the three registrations, so that it covers the engine, player and network
    // classes. The managers and game objects the benchmarks create depend on this set-up.
    Nuvra::GetClassRegistry().InitializeClasses();
    Nuvra::InitializeManagerTableClassIDs();
    Nuvra::GameObject::InitializeClass();
    Nuvra::CreateMessageHandler();
    Nuvra::BuildMessageTable();
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"reference"});
}
