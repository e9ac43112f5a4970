/*
 * Runs several Peer objects in one process over the loopback interface and checks what each one
 * delivers, reports and refuses. The fixture starts the peers, and its wait loop polls all of
 * them, copies their packets into per-peer inboxes and takes out the oldest message with the
 * wanted identifier. A test therefore adds its peers first, connects them, then sends and waits.
 * To send from the server it first waits for the incoming-connection message, whose address is the
 * target. Remote calls are received like other messages and run only when the test dispatches
 * them, leaving their arguments in one shared record.
 */
#include "Platform/NetPeer/Peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace Nuvra::Net
{
namespace
{
// Owns its bytes, because the packet they came from is handed back to the peer right after the
// copy.
struct Received
{
    std::vector<uint8_t> data;
    SystemAddress from;
    PeerGUID guid;
    // An empty message reads as identifier 0, so looking at the first byte never goes out of
    // range.
    uint8_t Id() const { return data.empty() ? 0 : data[0]; }
};

// Peers on 127.0.0.1 pumped together; what each receives is kept in its
// inbox so a test can wait for one message while others pass by.
class Peers : public testing::Test
{
protected:
    // Port 0 lets the system pick a free port, which tests read back through GetInternalID(). The
    // returned reference survives later calls: growing m_Peers moves the unique_ptrs, not the
    // peers they own.
    Peer& Add(uint16_t maxConnections, const std::string& password = "")
    {
        m_Peers.push_back(std::make_unique<Peer>());
        // Grows in step with m_Peers, since one index serves both vectors.
        m_Inboxes.emplace_back();
        Peer& peer = *m_Peers.back();
        peer.SetIncomingPassword(password);
        EXPECT_TRUE(peer.Startup(maxConnections, 0)) << peer.GetLastError();
        return peer;
    }

    // Matches by object identity. A peer that is not in m_Peers answers 0, the first peer's slot,
    // so pass only peers made by Add.
    size_t IndexOf(const Peer& peer) const
    {
        for (size_t i = 0; i < m_Peers.size(); ++i)
            if (m_Peers[i].get() == &peer)
                return i;
        return 0;
    }

    // Drains every peer, not just the one being waited on, so both ends of a handshake are polled
    // while a test waits for one side.
    void Pump()
    {
        for (size_t i = 0; i < m_Peers.size(); ++i)
        {
            while (Packet* packet = m_Peers[i]->Receive())
            {
                // Copies the bytes before the packet is deallocated on the next line; the range is
                // the packet's data up to its length.
                m_Inboxes[i].push_back(Received{{packet->data, packet->data + packet->length}, packet->systemAddress, packet->guid});
                m_Peers[i]->DeallocatePacket(packet);
            }
        }
    }

    // Waits (bounded) for a message with identifier `id` at `peer`, removes
    // it from the inbox and answers it.
    std::optional<Received> WaitFor(const Peer& peer, uint8_t id, int milliseconds = 5000)
    {
        // The reference holds for the whole wait because only Add grows m_Inboxes.
        auto& inbox = m_Inboxes[IndexOf(peer)];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (true)
        {
            Pump();
            for (auto it = inbox.begin(); it != inbox.end(); ++it)
            {
                // The scan starts at the oldest entry, so repeated waits for one identifier answer
                // in order of arrival. The ordering tests rely on this.
                if (it->Id() == id)
                {
                    // Copied out first, as erase invalidates the iterator.
                    Received found = *it;
                    inbox.erase(it);
                    return found;
                }
            }
            // Checked after the scan, so even a wait of 0 ms pumps and searches once.
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Pumps for a while and answers whether `id` ever arrived at `peer`.
    bool Arrives(const Peer& peer, uint8_t id, int milliseconds)
    {
        // A match is consumed just as in WaitFor. A false answer takes the full time given, so
        // tests for absence keep it short.
        return WaitFor(peer, id, milliseconds).has_value();
    }

    // Asks for 12 attempts 500 ms apart and returns the client's acceptance, whose address names
    // the server. The server's own ID_NEW_INCOMING_CONNECTION is not taken here; it stays in the
    // server's inbox until a test waits for it.
    std::optional<Received> Connect(Peer& client, Peer& server, const char* password = "")
    {
        EXPECT_EQ(client.Connect("127.0.0.1", server.GetInternalID().port, password, 12, 500), ConnectResult::Started);
        return WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED);
    }

    std::vector<std::unique_ptr<Peer>> m_Peers;
    std::vector<std::vector<Received>> m_Inboxes;
};

TEST_F(Peers, HandshakeCarriesPasswordAndGuids)
{
    Peer& server = Add(4, "letmein");
    Peer& client = Add(1);
    const auto accepted = Connect(client, server, "letmein");
    ASSERT_TRUE(accepted);
    // The acceptance was seen on the client only; this second wait makes sure the server has
    // finished its side before the counts are compared.
    const auto incoming = WaitFor(server, ID_NEW_INCOMING_CONNECTION);
    ASSERT_TRUE(incoming);

    EXPECT_EQ(accepted->guid, server.GetMyGUID());
    EXPECT_EQ(incoming->guid, client.GetMyGUID());
    // The server sees the port the client bound at startup, so one socket serves both listening
    // and connecting.
    EXPECT_EQ(incoming->from.port, client.GetInternalID().port);
    EXPECT_EQ(client.GetGuidFromSystemAddress(accepted->from), server.GetMyGUID());
    EXPECT_EQ(server.GetSystemAddressFromGuid(client.GetMyGUID()), incoming->from);
    EXPECT_EQ(client.GetMyGUID().ToString(), std::to_string(client.GetMyGUID().g));
    // The client learns its own address as the server sees it.
    EXPECT_EQ(client.GetExternalID(accepted->from), incoming->from);
    EXPECT_EQ(client.NumberOfConnections(), 1);
    EXPECT_EQ(server.NumberOfConnections(), 1);
    // Answered at once by the return value: no message is waited for, and the existing connection
    // is what rules out the new attempt.
    EXPECT_EQ(client.Connect("127.0.0.1", server.GetInternalID().port, "letmein", 1, 100), ConnectResult::AlreadyConnected);
}

TEST_F(Peers, RefusalsArriveWithTheirIdentifiers)
{
    // One place only. The wrong password must not use it up, or the later connection of `first`
    // would fail.
    Peer& server = Add(1, "right");
    Peer& wrong = Add(1);
    ASSERT_EQ(wrong.Connect("127.0.0.1", server.GetInternalID().port, "wrong", 12, 500), ConnectResult::Started);
    EXPECT_TRUE(WaitFor(wrong, ID_INVALID_PASSWORD));
    // A refused client is never announced to the server's user either.
    EXPECT_FALSE(Arrives(server, ID_NEW_INCOMING_CONNECTION, 200));
    EXPECT_FALSE(Arrives(wrong, ID_CONNECTION_ATTEMPT_FAILED, 200)) << "a refusal is reported once";

    Peer& first = Add(1);
    ASSERT_TRUE(Connect(first, server, "right"));
    Peer& second = Add(1);
    // Uses the right password, so the only reason left to refuse is the place held by `first`.
    ASSERT_EQ(second.Connect("127.0.0.1", server.GetInternalID().port, "right", 12, 500), ConnectResult::Started);
    EXPECT_TRUE(WaitFor(second, ID_NO_FREE_INCOMING_CONNECTIONS));
    EXPECT_EQ(server.NumberOfConnections(), 1);
}

TEST_F(Peers, ConnectChecksItsArguments)
{
    // Never started and kept out of the fixture, so Pump does not touch it.
    Peer idle;
    EXPECT_EQ(idle.Connect("127.0.0.1", 1000, "", 1, 100), ConnectResult::NotStarted);
    Peer& client = Add(1);
    EXPECT_EQ(client.Connect("10.1.2.3", 1000, "", 1, 100), ConnectResult::RefusedNonLoopback);
    EXPECT_EQ(client.Connect("", 1000, "", 1, 100), ConnectResult::InvalidParameter);
    EXPECT_EQ(client.Connect("127.0.0.1", 0, "", 1, 100), ConnectResult::InvalidParameter);

    // Nobody listens on a port we opened and closed again: the host says
    // so, and the attempt fails on that answer, long before its six
    // seconds of attempts run out. Its place is free for a new attempt.
    Peer gone;
    // Port 0 yields a port that was free a moment ago; after the shutdown nothing should answer on
    // it.
    ASSERT_TRUE(gone.Startup(1, 0));
    const uint16_t port = gone.GetInternalID().port;
    gone.Shutdown(0);
    ASSERT_EQ(client.Connect("127.0.0.1", port, "", 12, 500), ConnectResult::Started);
    // The 2000 ms bound is the point of the check: 12 attempts of 500 ms would take 6000 ms, so a
    // failure reported only when they run out comes too late.
    EXPECT_TRUE(WaitFor(client, ID_CONNECTION_ATTEMPT_FAILED, 2000));
    EXPECT_EQ(client.Connect("127.0.0.1", port, "", 2, 100), ConnectResult::Started);
    EXPECT_TRUE(WaitFor(client, ID_CONNECTION_ATTEMPT_FAILED, 2000));
}

TEST_F(Peers, DisconnectionsAreNoticesOrLosses)
{
    Peer& server = Add(4);
    Peer& polite = Add(1);
    Peer& rude = Add(1);
    const auto toServer = Connect(polite, server);
    ASSERT_TRUE(toServer);
    const auto rudeToServer = Connect(rude, server);
    ASSERT_TRUE(rudeToServer);
    // One wait for each client. Taking both out leaves no old announcement in the inbox.
    ASSERT_TRUE(WaitFor(server, ID_NEW_INCOMING_CONNECTION));
    ASSERT_TRUE(WaitFor(server, ID_NEW_INCOMING_CONNECTION));

    // The flag decides whether the server is told. With true it receives a notification, with
    // false below it has to find out by itself and reports a lost connection.
    polite.CloseConnection(toServer->from, true);
    const auto notice = WaitFor(server, ID_DISCONNECTION_NOTIFICATION);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->from.port, polite.GetInternalID().port);

    rude.CloseConnection(rudeToServer->from, false);
    const auto lost = WaitFor(server, ID_CONNECTION_LOST);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->from.port, rude.GetInternalID().port);
    // Both kinds of ending free their place.
    EXPECT_EQ(server.NumberOfConnections(), 0);

    // A server shutting down says goodbye to its clients.
    ASSERT_TRUE(Connect(polite, server));
    server.Shutdown(300);
    EXPECT_FALSE(server.IsActive());
    // Pump still calls Receive on the stopped server here, so Receive has to remain callable after
    // Shutdown.
    EXPECT_TRUE(WaitFor(polite, ID_DISCONNECTION_NOTIFICATION));
}

TEST_F(Peers, MessagesKeepTheirOrderAndTimeStampsTheReceiversClock)
{
    Peer& server = Add(2);
    Peer& client = Add(1);
    const auto accepted = Connect(client, server);
    ASSERT_TRUE(accepted);
    for (uint8_t i = 0; i < 50; ++i)
    {
        BitStream message;
        message.Write(static_cast<uint8_t>(200));
        message.Write(i);
        ASSERT_TRUE(client.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false));
    }
    for (uint8_t i = 0; i < 50; ++i)
    {
        // Takes the oldest message with this identifier, so the i-th wait has to yield the i-th
        // one sent.
        const auto got = WaitFor(server, 200);
        ASSERT_TRUE(got);
        ASSERT_EQ(got->data.size(), 2u);
        EXPECT_EQ(got->data[1], i);
    }

    const uint64_t sent = GetTimeMS();
    BitStream stamped;
    // A stamped message is the ID_TIMESTAMP byte, eight bytes of time, then the real identifier: 1
    // + 8 + 1 = 10 bytes here. It is therefore received under ID_TIMESTAMP and not under 201.
    stamped.Write(static_cast<uint8_t>(ID_TIMESTAMP));
    stamped.Write(sent);
    stamped.Write(static_cast<uint8_t>(201));
    ASSERT_TRUE(client.Send(stamped, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false));
    const auto got = WaitFor(server, ID_TIMESTAMP);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->data.size(), 10u);
    BitStream in(got->data.data(), got->data.size(), false);
    uint8_t id = 0, inner = 0;
    uint64_t time = 0;
    ASSERT_TRUE(in.Read(id) && in.Read(time) && in.Read(inner));
    EXPECT_EQ(inner, 201);
    // Both ends share this process's clock: the converted stamp is the sent
    // one, give or take the measured delay.
    const int64_t skew = static_cast<int64_t>(time - sent);
    EXPECT_LE(std::llabs(skew), 50);

    // Nothing reaches a system with no connection, and empty streams are refused.
    EXPECT_FALSE(client.Send(stamped, HIGH_PRIORITY, RELIABLE_ORDERED, 0, SystemAddress{}, false));
    EXPECT_FALSE(client.Send(BitStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false));
}

// The callback is a plain function with no place for user data, so it leaves its findings in this
// file-wide record.
struct CallRecord
{
    int calls = 0;
    int32_t a = 0, b = 0;
    bool flag = false;
    uint64_t timestamp = 0;
    std::string name;
    SystemAddress sender;
    PeerGUID guid;
} s_Call;

// Reads the arguments in the order the test writes them: flag, a, b. Any change to one side has to
// be made on the other.
void RecordCall(RPCParameters* parameters)
{
    ++s_Call.calls;
    // Rounds bits up to whole bytes: a flag and two 32-bit numbers are 65 bits, and (65 + 7) / 8
    // gives 9.
    BitStream in(parameters->input, (parameters->numberOfBitsOfData + 7) / 8, false);
    in.Read(s_Call.flag);
    in.Read(s_Call.a);
    in.Read(s_Call.b);
    s_Call.timestamp = parameters->remoteTimestamp;
    s_Call.name = parameters->functionName;
    s_Call.sender = parameters->sender;
    s_Call.guid = parameters->senderGuid;
}

TEST_F(Peers, RemoteProcedureCallsAreDispatchedOnRequest)
{
    // The record outlives a test, so the count has to start from zero for repeated runs.
    s_Call = CallRecord();
    Peer& server = Add(2);
    Peer& client = Add(1);
    const auto accepted = Connect(client, server);
    ASSERT_TRUE(accepted);
    server.RegisterAsRemoteProcedureCall("__Add", &RecordCall);

    BitStream parameters;
    parameters.Write(true); // an odd bit count: the payload keeps its bits
    parameters.Write(static_cast<int32_t>(40));
    parameters.Write(static_cast<int32_t>(-2));
    const uint64_t stamp = GetTimeMS();
    // The stamp goes in front of the call, which is why the server receives it as ID_TIMESTAMP and
    // finds ID_RPC at byte 9, after one identifier byte and eight of time.
    ASSERT_TRUE(client.RPC("__Add", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false, &stamp));
    const auto call = WaitFor(server, ID_TIMESTAMP);
    ASSERT_TRUE(call);
    ASSERT_GE(call->data.size(), 10u);
    EXPECT_EQ(call->data[9], ID_RPC);
    EXPECT_EQ(s_Call.calls, 0) << "receiving never dispatches";
    // A null answer means the call ran; otherwise the answer is the error text. The stamped
    // message is passed whole, header included.
    EXPECT_EQ(server.DispatchRPC(call->data.data(), static_cast<uint32_t>(call->data.size()), call->from), nullptr);
    EXPECT_EQ(s_Call.calls, 1);
    EXPECT_TRUE(s_Call.flag);
    EXPECT_EQ(s_Call.a, 40);
    EXPECT_EQ(s_Call.b, -2);
    EXPECT_EQ(s_Call.name, "__Add");
    EXPECT_EQ(s_Call.guid, client.GetMyGUID());
    EXPECT_LE(std::llabs(static_cast<int64_t>(s_Call.timestamp - stamp)), 50);

    // A relay header goes in front of the whole call.
    BitStream relay;
    relay.Write(static_cast<uint8_t>(133));
    // Without a stamp the relay byte is followed directly by ID_RPC at byte 1.
    ASSERT_TRUE(client.RPC("__Add", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false, nullptr, &relay));
    const auto relayed = WaitFor(server, 133);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->data[1], ID_RPC);
    // The dispatcher does not know the relay header, so the receiver skips that byte and shortens
    // the length by one.
    EXPECT_EQ(server.DispatchRPC(relayed->data.data() + 1, static_cast<uint32_t>(relayed->data.size() - 1), relayed->from),
              nullptr);
    EXPECT_EQ(s_Call.calls, 2);

    // Errors come back as text.
    ASSERT_TRUE(client.RPC("__Missing", nullptr, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false, nullptr));
    const auto missing = WaitFor(server, ID_RPC);
    ASSERT_TRUE(missing);
    const char* error = server.DispatchRPC(missing->data.data(), static_cast<uint32_t>(missing->data.size()), missing->from);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "Remote procedure call __Missing is not registered");
    const uint8_t notACall[] = {200, 1, 2};
    // The first byte, 200, is neither a timestamp nor a call.
    EXPECT_NE(server.DispatchRPC(notACall, 3, missing->from), nullptr);
    // A call cut short is malformed, not read past its end.
    const auto cut = static_cast<uint32_t>(call->data.size() - 4);
    // The same bytes dispatched well above; without their last four they are refused before the
    // function runs, so the count stays at 2.
    EXPECT_STREQ(server.DispatchRPC(call->data.data(), cut, call->from), "Malformed remote procedure call message");
    EXPECT_EQ(s_Call.calls, 2);
}
} // namespace
} // namespace Nuvra::Net

namespace Nuvra::Net
{
namespace
{
TEST_F(Peers, HeldSendsLeaveOnlyAtTheLastRelease)
{
    Peer& server = Add(2);
    Peer& client = Add(1);
    const auto accepted = Connect(client, server);
    ASSERT_TRUE(accepted);
    // Supplies the address under which the server knows this client, the target of the sends
    // below.
    const auto incoming = WaitFor(server, ID_NEW_INCOMING_CONNECTION);
    ASSERT_TRUE(incoming);

    // Only the client is pumped: nothing else flushes the server's queue.
    auto clientGets = [&](uint8_t id, int milliseconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            while (Packet* packet = client.Receive())
            {
                // Read before the packet is deallocated. Messages with other identifiers are
                // dropped here, not kept in an inbox.
                const bool match = packet->data[0] == id;
                client.DeallocatePacket(packet);
                if (match)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    // Holds are counted: two are taken, the first release leaves one, and only the second lets the
    // message go.
    server.HoldFlush();
    server.HoldFlush();
    const uint8_t message[] = {200, 1, 2};
    // Send reports success although the message is still held back.
    ASSERT_TRUE(server.Send(message, sizeof message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, incoming->from, false));
    server.ReleaseFlush();
    EXPECT_FALSE(clientGets(200, 150)) << "still held once";
    server.ReleaseFlush();
    EXPECT_TRUE(clientGets(200, 5000));
}
// While held, reliable ordered messages to a connection gather into one
// batch per channel; a message too long for a batch (or of another
// reliability) sends what was gathered first, so the order holds.
TEST_F(Peers, HeldReliableMessagesArriveOneByOneInTheirOrder)
{
    Peer& server = Add(2);
    Peer& client = Add(1);
    ASSERT_TRUE(Connect(client, server));
    const auto incoming = WaitFor(server, ID_NEW_INCOMING_CONNECTION);
    ASSERT_TRUE(incoming);

    // Byte 0 gives it the same identifier as the small messages; byte 1 is a marker outside their
    // range of 0 to 39.
    std::vector<uint8_t> large(20000, 0x5A);
    large[0] = 200;
    large[1] = 100;
    server.HoldFlush();
    for (uint8_t i = 0; i < 40; ++i)
    {
        const uint8_t message[] = {200, i};
        // Puts the large message between 19 and 20, with small ones gathered before and after it.
        if (i == 20)
        {
            ASSERT_TRUE(server.Send(large.data(), uint32_t(large.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                    incoming->from, false));
        }
        ASSERT_TRUE(server.Send(message, sizeof message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, incoming->from, false));
    }
    BitStream parameters;
    parameters.Write(static_cast<int32_t>(9));
    const SystemAddress target = incoming->from;
    // The answer counts the targets reached, here the single one in the span.
    EXPECT_EQ(server.RPC("__Held", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, std::span(&target, 1), nullptr),
              1u);
    server.ReleaseFlush();

    std::vector<uint8_t> order;
    // 40 small messages and the large one.
    for (int i = 0; i < 41; ++i)
    {
        const auto got = WaitFor(client, 200);
        ASSERT_TRUE(got) << i;
        order.push_back(got->data[1]);
        // The exact sizes show that no batch framing is left around the messages.
        EXPECT_EQ(got->data.size(), got->data[1] == 100 ? large.size() : 2u);
    }
    std::vector<uint8_t> expected;
    for (uint8_t i = 0; i < 40; ++i)
    {
        // Gives 0 to 19, then 100, then 20 to 39.
        if (i == 20)
            expected.push_back(100);
        expected.push_back(i);
    }
    EXPECT_EQ(order, expected);
    // The call was gathered under the same hold. The waits for 200 pass it by, so its place in the
    // order is not checked.
    EXPECT_TRUE(WaitFor(client, ID_RPC));
}

// Regression: a relay sent each call to each recipient as a reliable
// message of its own; batches now carry them, and a received batch is
// opened into its messages (one checked length at a time).
TEST_F(Peers, AReceivedBatchIsHandedOutMessageByMessage)
{
    Peer& server = Add(2);
    Peer& client = Add(1);
    const auto accepted = Connect(client, server);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(WaitFor(server, ID_NEW_INCOMING_CONNECTION));

    // Two messages; then a batch whose second length runs past its end
    // (the first message still counts); then one holding a batch, which
    // only the transport may open.
    const uint8_t batch[] = {ID_MESSAGE_BATCH, 2, 0, 0, 0, 200, 7, 3, 0, 0, 0, 200, 8, 9};
    // The second length says 40 while one byte is left.
    const uint8_t broken[] = {ID_MESSAGE_BATCH, 2, 0, 0, 0, 200, 10, 40, 0, 0, 0, 200};
    // The first entry's 7 bytes are themselves a batch holding {200, 11}; the entry after it,
    // {200, 12}, must still come out.
    const uint8_t nested[] = {ID_MESSAGE_BATCH, 7, 0, 0, 0, ID_MESSAGE_BATCH, 2, 0, 0, 0, 200, 11, 2, 0, 0, 0, 200, 12};
    for (const auto& [data, length] : {std::pair<const uint8_t*, size_t>{batch, sizeof batch},
                                       {broken, sizeof broken},
                                       {nested, sizeof nested}})
        ASSERT_TRUE(client.Send(data, uint32_t(length), HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->from, false));

    std::vector<std::vector<uint8_t>> got;
    // Two from the first batch, one from the broken one and one from the nested one.
    for (int i = 0; i < 4; ++i)
    {
        const auto message = WaitFor(server, 200);
        ASSERT_TRUE(message) << i;
        got.push_back(message->data);
    }
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{{200, 7}, {200, 8, 9}, {200, 10}, {200, 12}}));
    EXPECT_FALSE(Arrives(server, ID_MESSAGE_BATCH, 50));
    // No fifth message: {200, 11} from the inner batch must not appear.
    EXPECT_FALSE(Arrives(server, 200, 50));
}
} // namespace
} // namespace Nuvra::Net

namespace Nuvra::Net
{
namespace
{
TEST_F(Peers, OneCallGoesToEveryListedTargetOnce)
{
    Peer& server = Add(4);
    Peer& first = Add(1);
    Peer& second = Add(1);
    Peer& third = Add(1);
    std::vector<SystemAddress> targets;
    // Connecting one at a time and waiting for each announcement keeps targets in the same order
    // as the clients.
    for (Peer* client : {&first, &second, &third})
    {
        ASSERT_TRUE(Connect(*client, server));
        const auto incoming = WaitFor(server, ID_NEW_INCOMING_CONNECTION);
        ASSERT_TRUE(incoming);
        targets.push_back(incoming->from);
    }
    // The third is left out; an address with no connection is not reached.
    targets.back() = SystemAddress{0x0100007F, 9, 0};

    BitStream parameters;
    parameters.Write(static_cast<int32_t>(7));
    std::vector<bool> reached;
    // The answer is the number reached, and `reached` gets one entry for each target in list
    // order.
    EXPECT_EQ(server.RPC("__Each", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, targets, nullptr, &reached), 2u);
    EXPECT_EQ(reached, (std::vector<bool>{true, true, false}));
    for (Peer* client : {&first, &second})
    {
        const auto call = WaitFor(*client, ID_RPC);
        ASSERT_TRUE(call);
        EXPECT_FALSE(Arrives(*client, ID_RPC, 50)) << "once only";
    }
    // The third client is connected but not listed, so the call must go by the list and not by the
    // connections.
    EXPECT_FALSE(Arrives(third, ID_RPC, 50));
    // An empty list is allowed and reaches nobody.
    EXPECT_EQ(server.RPC("__Each", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, {}, nullptr, &reached), 0u);
}
} // namespace
} // namespace Nuvra::Net
