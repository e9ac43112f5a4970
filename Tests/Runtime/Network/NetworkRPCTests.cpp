/*
 * Checks how the server relays, buffers and removes remote calls, and which client each call
 * reaches. RecordCall puts every received "TestCall" into the shared list s_Calls, and CallsAt
 * picks out those of one manager. Connect builds the usual setting of a server and two clients,
 * whose joining order makes them players 1 and 2. That a call arrives is awaited with PumpUntil;
 * that none arrives can only be shown by pumping for a while and counting again.
 */
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace Nuvra::Testing
{
namespace
{
// Calls of "TestCall" as each peer received them.
struct ReceivedCall
{
    // Serves only to tell the managers apart: it is compared with a peer's address and not
    // dereferenced.
    const Net::Peer* recipient;
    std::vector<uint8_t> bytes;
    uint64_t timestamp;
};
// Shared by all the managers of a test, since RecordCall is a free function without an object to
// store into.
std::vector<ReceivedCall> s_Calls;

void RecordCall(Net::RPCParameters* call)
{
    // The length comes in bits and is rounded up to whole bytes: 32 bits give (32 + 7) / 8 = 4,
    // and 33 would give 5. The bytes are copied so that the record does not depend on the call's
    // buffer.
    s_Calls.push_back({call->recipient,
                       std::vector<uint8_t>(call->input, call->input + (call->numberOfBitsOfData + 7) / 8),
                       call->remoteTimestamp});
}

size_t CallsAt(const NetworkManager& manager)
{
    size_t count = 0;
    for (const ReceivedCall& call : s_Calls)
        count += call.recipient == &const_cast<NetworkManager&>(manager).GetPeer() ? 1 : 0;
    return count;
}

class NetworkRPCTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // The list is static and outlives a test, so calls left by the one before would be
        // counted.
        s_Calls.clear();
    }

    // A server with two clients on 127.0.0.1 (two ports of one machine)
    // that record "TestCall".
    void Connect()
    {
        m_Server = &MakeServer();
        // The order matters: the first to join becomes player 1 and the second player 2, and tests
        // below use these numbers directly.
        m_First = &MakeClient(*m_Server);
        m_Second = &MakeClient(*m_Server);
        // A fatal failure here returns from Connect only; the test that called it goes on.
        ASSERT_TRUE(m_First->IsClient() && m_Second->IsClient());
        for (NetworkManager* client : {m_First, m_Second})
            client->RegisterRPC("TestCall", &RecordCall);
        m_Server->m_DebugLevel = 1;
    }
    // Gives the address under which the server knows the client, as needed to name a call's sender
    // or to find its player entry.
    Net::SystemAddress AddressOf(const NetworkManager& client) const { return m_Server->GetPlayerAddress(client.GetPlayerID()); }

    // Yields four bytes, high byte first: the value 1 arrives as 0, 0, 0, 1.
    static Net::BitStream Payload(int32_t value)
    {
        Net::BitStream stream;
        stream.Write(value);
        return stream;
    }

    // Null until Connect has run; a test that skips it must make its own managers.
    NetworkManager* m_Server = nullptr;
    NetworkManager* m_First = nullptr;
    NetworkManager* m_Second = nullptr;
};

TEST_F(NetworkRPCTest, RelayFollowsTheTargetCodeAndTheBufferBit)
{
    Connect();
    struct Case
    {
        // The value 4 asks for buffering and the lower two bits choose the target. So 5 = 4 + 1 is
        // sent like 1 and also kept, while 7 = 4 + 3 reaches nobody, like 3, but is still kept.
        int32_t mode;
        bool sent;
        bool buffered;
    };
    // The first client is the sender; the second, another port of the same
    // machine, is the only other player.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, false, false},
                          {4, false, true},  {5, true, true},  {6, true, true},  {7, false, true}};
    for (const Case& c : cases)
    {
        s_Calls.clear();
        m_Server->ClearRPCBuffer();
        const Net::BitStream payload = Payload(c.mode);
        // The answer is true even for modes 0 and 3, where the call is neither sent nor kept.
        EXPECT_TRUE(m_Server->RelayRPC("TestCall", c.mode, NetworkViewID::Unassigned(), 0, 0, AddressOf(*m_First), payload));
        if (c.sent)
            ASSERT_TRUE(PumpUntil([&] { return CallsAt(*m_Second) == 1; })) << c.mode;
        else
            PumpFor(60);
        EXPECT_EQ(CallsAt(*m_Second), c.sent ? 1u : 0u) << c.mode;
        EXPECT_EQ(CallsAt(*m_First), 0u) << "the sender is excluded, mode " << c.mode;
        ASSERT_EQ(m_Server->GetRPCBufferCount(), c.buffered ? 1u : 0u) << c.mode;
        if (c.buffered)
        {
            // The list has a first entry only when it is not empty, which the fatal count check
            // above guarantees.
            const BufferedRPC& entry = *m_Server->GetRPCBuffer().First()->m_Owner;
            EXPECT_EQ(entry.m_Name, "TestCall");
            EXPECT_EQ(entry.m_Sender, m_First->GetPlayerID());
            EXPECT_EQ(entry.m_Stream.GetNumberOfBytesUsed(), 4u);
        }
    }
}

TEST_F(NetworkRPCTest, RemoveRPCsMatchesPlayerViewAndGroupMask)
{
    Connect();
    const NetworkViewID seven{0, 7, NetworkViewID::kAllocatedType};
    const NetworkViewID eight{0, 8, NetworkViewID::kAllocatedType};
    auto fill = [&] {
        m_Server->ClearRPCBuffer();
        const Net::BitStream payload = Payload(1);
        m_Server->AddToRPCBuffer("A", 1, seven, 0, payload);
        m_Server->AddToRPCBuffer("B", 2, seven, 3, payload);
        m_Server->AddToRPCBuffer("C", 1, eight, 35, payload); // group 3 after the modulo
        m_Server->AddToRPCBuffer("D", 2, NetworkViewID::Unassigned(), 0, payload);
    };
    // Joins the names in buffer order, so a comparison shows both what is left and that its order
    // is unchanged.
    auto remaining = [&] {
        std::string names;
        for (auto* node = m_Server->GetRPCBuffer().First(); node != m_Server->GetRPCBuffer().End(); node = node->m_Next)
            names += node->m_Owner->m_Name;
        return names;
    };
    struct Case
    {
        // A player of -1 and an unassigned view each match everything. An entry goes only if
        // player, view and group all match: {2, seven, 1u << 3} removes B alone.
        int32_t player;
        NetworkViewID view;
        // Bit n selects group n. 1u << 3 takes B and also C, whose group 35 counts as 35 % 32 = 3,
        // and a mask of 0 takes nothing.
        uint32_t mask;
        const char* left;
        int removed;
    };
    const Case cases[] = {
        {-1, NetworkViewID::Unassigned(), ~0u, "", 4},
        {-1, NetworkViewID::Unassigned(), 0u, "ABCD", 0},
        {1, NetworkViewID::Unassigned(), ~0u, "BD", 2},
        {-1, seven, ~0u, "CD", 2},
        {-1, NetworkViewID::Unassigned(), 1u << 3, "AD", 2},
        {2, seven, 1u << 3, "ACD", 1},
    };
    for (const Case& c : cases)
    {
        fill();
        LogCapture log;
        m_Server->RemoveRPCs(c.player, c.view, c.mask);
        EXPECT_EQ(remaining(), c.left) << c.player << " " << c.mask;
        // The summary is logged once per call, even when the number removed is 0.
        EXPECT_EQ(CountLogged(log, std::to_string(c.removed) + " RPC function were removed with RemoveRPC"), 1u)
            << c.player << " " << c.mask;
    }
    fill();
    LogCapture log;
    m_Server->RemoveRPCs(2, seven, ~0u);
    EXPECT_EQ(CountLogged(log, "RPC B with AllocatedID: 7, player ID 2 and group 3, removed from RPC buffer."), 1u);

    // A client asks the server, whose buffer it does not hold.
    fill();
    m_First->RemoveRPCs(1, eight, ~0u);
    // The first client is player 1 and asks for its own entry C. The request has to cross the
    // network, so the result is awaited.
    ASSERT_TRUE(PumpUntil([&] { return remaining() == "ABD"; }));
}

// Regression: a client's request cleared any player's buffered calls.
TEST_F(NetworkRPCTest, AClientRemovesOnlyItsOwnBufferedCalls)
{
    Connect();
    const Net::BitStream payload = Payload(1);
    m_Server->AddToRPCBuffer("A", 1, NetworkViewID::Unassigned(), 0, payload);
    m_Server->AddToRPCBuffer("B", 2, NetworkViewID::Unassigned(), 0, payload);
    const std::string first = AddressOf(*m_First).ToString();
    // Refused both for another player's index and for -1, which would cover everyone's calls.
    for (int32_t player : {2, -1})
    {
        LogCapture log;
        m_First->RemoveRPCs(player, NetworkViewID::Unassigned(), ~0u);
        ASSERT_TRUE(PumpUntil([&] {
            return CountLogged(log, "Refused to remove the buffered RPCs of player " + std::to_string(player) +
                                        " for " + first + ", which is player 1") == 1;
        })) << player;
        EXPECT_EQ(m_Server->GetRPCBufferCount(), 2u) << player;
    }
    m_First->RemoveRPCs(1, NetworkViewID::Unassigned(), ~0u);
    ASSERT_TRUE(PumpUntil([&] { return m_Server->GetRPCBufferCount() == 1; }));
    EXPECT_EQ(m_Server->GetRPCBuffer().First()->m_Owner->m_Name, "B");
    // The server itself still removes any player's.
    m_Server->RemoveRPCs(2, NetworkViewID::Unassigned(), ~0u);
    // No pumping is needed, as the server changes its own buffer during the call.
    EXPECT_EQ(m_Server->GetRPCBufferCount(), 0u);
}

TEST_F(NetworkRPCTest, AJoiningPlayerGetsTheWholeBufferWhateverItsGroups)
{
    NetworkManager& server = MakeServer();
    const Net::BitStream first = Payload(1), second = Payload(2);
    // The buffer is filled before any client exists, so both calls can reach it only through
    // joining.
    server.AddToRPCBuffer("TestCall", 0, NetworkViewID::Unassigned(), 0, first);
    server.AddToRPCBuffer("TestCall", 0, NetworkViewID::Unassigned(), 9, second);
    // The client registers its function before the buffer can arrive.
    NetworkManager& client = MakeClient(server, false);
    client.RegisterRPC("TestCall", &RecordCall);
    ASSERT_TRUE(PumpUntil([&] { return CallsAt(client) == 2; }));
    EXPECT_EQ(s_Calls[0].bytes, (std::vector<uint8_t>{0, 0, 0, 1})) << "buffer order";
    EXPECT_EQ(s_Calls[1].bytes, (std::vector<uint8_t>{0, 0, 0, 2}));
    EXPECT_GT(s_Calls[0].timestamp, 0u) << "sent with the server's time";

    // A player whose send mask excludes both groups still gets them.
    NetworkPlayerEntry player = server.GetPlayers()[0];
    player.sendGroups = 0;
    // Without this the two calls from the join would satisfy the wait below at once.
    s_Calls.clear();
    server.SendBufferedRPCs(player);
    ASSERT_TRUE(PumpUntil([&] { return CallsAt(client) == 2; }));
}

TEST_F(NetworkRPCTest, SendToAllSkipsExcludedGroupsAndRelayToOnePlayerNeedsIt)
{
    Connect();
    // Clears bit 4 of the mask, leaving 0xFFFFFFEF, in the server's own entry, so it counts for
    // the send to group 4 below.
    m_Server->FindPlayer(AddressOf(*m_First))->sendGroups = ~(1u << 4);
    const Net::BitStream payload = Payload(3);
    m_Server->SendRPCToAll("TestCall", &payload, Net::HIGH_PRIORITY, Net::kUnassignedSystemAddress, nullptr, 4);
    // Once the second client has the call, the server has surely sent it; the extra pumping gives
    // a stray copy for the first time to appear.
    ASSERT_TRUE(PumpUntil([&] { return CallsAt(*m_Second) == 1; }));
    PumpFor(50);
    EXPECT_EQ(CallsAt(*m_First), 0u);

    // To one player: group masks do not apply; an unknown index is logged.
    m_Server->RelayRPCToPlayer("TestCall", payload, m_First->GetPlayerID());
    ASSERT_TRUE(PumpUntil([&] { return CallsAt(*m_First) == 1; }));
    LogCapture log;
    m_Server->RelayRPCToPlayer("TestCall", payload, 42);
    EXPECT_EQ(CountLogged(log, "Couldn't relay RPC call 'TestCall' because the player 42 is not connected"), 1u);
}

TEST_F(NetworkRPCTest, ABufferedCallForAViewIsKeptOnlyFromItsOwner)
{
    Connect();
    // The first client's batches start at 0, the second's follow them.
    const NetworkViewID firstsView{0, 3, NetworkViewID::kAllocatedType};
    // Secures the premise of the test: ID 3 lies in the first client's batches.
    ASSERT_EQ(m_Server->GetViewIDOwner(firstsView), m_First->GetPlayerID());
    const Net::BitStream payload = Payload(5);
    LogCapture log;
    // Mode 6 is 4 + 2, to be kept and sent. The whole call is refused, not just its buffering.
    EXPECT_FALSE(m_Server->RelayRPC("TestCall", 6, firstsView, 0, 0, AddressOf(*m_Second), payload));
    EXPECT_EQ(m_Server->GetRPCBufferCount(), 0u);
    EXPECT_EQ(CountLogged(log, "Dropped the buffered RPC 'TestCall' for view 'AllocatedID: 3' from " +
                                   AddressOf(*m_Second).ToString() + ", which does not own the view"),
              1u);
    PumpFor(50);
    EXPECT_EQ(CallsAt(*m_First), 0u) << "nor passed on";

    // The same call from the view's owner is accepted and kept, so only the sender made the
    // difference.
    EXPECT_TRUE(m_Server->RelayRPC("TestCall", 6, firstsView, 0, 0, AddressOf(*m_First), payload));
    EXPECT_EQ(m_Server->GetRPCBufferCount(), 1u);
}
} // namespace
} // namespace Nuvra::Testing
