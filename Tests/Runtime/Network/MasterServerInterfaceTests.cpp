// The master-server client against the database server of our own on
// 127.0.0.1: registration and its refusals, host updates, queries and the
// host list, the master server's messages, redirects and the idle query
// peer. Time is a manual clock; the interface list is fixed.
#include "Platform/NetPeer/LightweightDatabase.h"
#include "Platform/NetPeer/StringCompressor.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Network/Linux/LocalAddresses.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Tests/Runtime/Network/MasterServerProgram.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <cstring>
#include <thread>

namespace Nuvra::MasterServerInterfaceTests
{
namespace
{
using Testing::CountLogged;
using Message = Testing::NetworkTest::Message;

constexpr const char* kGameType = "Nuvra Test";

// One master server: a listening peer and the database on it, counting the
// requests it answers by identifier.
struct LocalMasterServer
{
    LocalMasterServer() : server(peer, Net::MasterServerHostColumns())
    {
        EXPECT_TRUE(peer.Startup(16, 0)) << peer.GetLastError();
    }
    void Update()
    {
        server.Update([this](const Net::Packet& packet) {
            ++requests[packet.data[0]];
            last = packet.systemAddress;
            return false;
        });
    }
    Net::SystemAddress Address() const
    {
        Net::SystemAddress address = peer.GetInternalID();
        address.systemIndex = 0xFFFF;
        return address;
    }
    const Net::DatabaseTable* Table(const char* name) const
    {
        const auto found = server.GetTables().find(name);
        return found != server.GetTables().end() ? &found->second : nullptr;
    }

    Net::Peer peer;
    Net::LightweightDatabaseServer server;
    std::map<uint8_t, int> requests;
    Net::SystemAddress last;
};

InterfaceEntry FixedInterface(const char* dotted)
{
    InterfaceEntry entry;
    entry.name = "test0";
    inet_pton(AF_INET, dotted, &entry.address);
    return entry;
}

class MasterServerTest : public Testing::NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_Clock.SetSeconds(100.0);
        m_PreviousClock = SetPlayerClock(&m_Clock);
        SetInterfaceSource([](std::vector<InterfaceEntry>& out) {
            out = {FixedInterface("127.0.0.1"), FixedInterface("10.0.0.5"), FixedInterface("192.168.0.7")};
            return true;
        });
        m_Master = static_cast<MasterServerInterface*>(
            ProduceObject(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Master, nullptr);
        SetManagerInTable(kMasterServerInterfaceIndex, m_Master);
        m_Master->SetMasterServerAddress(m_Server.Address());
    }
    void TearDown() override
    {
        SetManagerInTable(kNetworkManagerIndex, nullptr);
        SetManagerInTable(kMasterServerInterfaceIndex, nullptr);
        DestroySingleObject(m_Master);
        SetInterfaceSource(nullptr);
        SetPlayerClock(m_PreviousClock);
        NetworkTest::TearDown();
    }

    // A running server in the manager table, logging in full.
    NetworkManager& Host()
    {
        NetworkManager& host = MakeServer(4);
        host.m_DebugLevel = 2;
        SetManagerInTable(kNetworkManagerIndex, &host);
        return host;
    }
    // Pumps the managers, the interface and the master servers.
    bool Pump(const std::function<bool()>& done, int seconds = 5)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
            m_Master->NetworkUpdate();
            m_Server.Update();
            if (m_Second != nullptr)
                m_Second->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Registered()
    {
        return Pump([&] { return m_Master->GetHostIdentifier() != -1; });
    }
    size_t Rows(const char* table = kGameType) const
    {
        const Net::DatabaseTable* found = m_Server.Table(table);
        return found != nullptr ? found->rows.size() : 0;
    }
    size_t CountMessage(const char* name, int32_t value) const
    {
        size_t count = 0;
        for (const Message& message : Messages())
            count += message.m_Name == name && message.m_Argument == value ? 1 : 0;
        return count;
    }
    // A packet as the query peer would hand it out, from `sender`.
    static Net::Packet PacketOf(const Net::BitStream& stream, const Net::SystemAddress& sender)
    {
        Net::Packet packet;
        packet.systemAddress = sender;
        packet.data = const_cast<uint8_t*>(stream.GetData());
        packet.length = stream.GetNumberOfBytesUsed();
        packet.bitSize = stream.GetNumberOfBitsUsed();
        return packet;
    }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    LocalMasterServer m_Server;
    std::unique_ptr<LocalMasterServer> m_Second;
    MasterServerInterface* m_Master = nullptr;
};

TEST_F(MasterServerTest, ARegistrationConnectsSendsTheRowAndTakesItsIdentifier)
{
    NetworkManager& host = Host();
    LogCapture log;
    m_Master->RegisterHost(kGameType, "Room", "first");
    EXPECT_TRUE(m_Master->IsRegistrationPending());
    ASSERT_TRUE(Registered());
    const std::string address = m_Server.Address().ToString();
    EXPECT_EQ(CountLogged(log, "Connected to master server at " + address), 1u);
    EXPECT_EQ(CountLogged(log, "Received identifier " + std::to_string(m_Master->GetHostIdentifier()) +
                                   " from master server"),
              1u);
    EXPECT_EQ(CountMessage("OnMasterServerEvent", 3), 1u);
    EXPECT_TRUE(m_Master->IsRegistered());
    const int32_t limit = host.GetMaxConnections() + 1;
    EXPECT_EQ(CountLogged(log, "Sent host registration to master server, registering a non-NAT assisted game as\n "
                               "\"Room\", 1, " + std::to_string(limit) + ", not password protected, \"first\""),
              1u);

    // The row holds the host's cells and its GUID text.
    ASSERT_EQ(Rows(), 1u);
    const Net::DatabaseRow& row = m_Server.Table(kGameType)->rows[0];
    EXPECT_EQ(row.cells[5].text, "Room");
    EXPECT_EQ(row.cells[6].numeric, 1.0) << "the host counts itself";
    EXPECT_EQ(row.cells[7].numeric, limit);
    EXPECT_EQ(row.cells[9].bytes.size(), 32u) << "two addresses, the loopback left out";
    EXPECT_EQ(row.cells[10].numeric, host.GetPeer().GetInternalID().port);
    EXPECT_EQ(row.cells[12].text, host.GetPeer().GetMyGUID().ToString());

    // Again within two seconds: nothing happens.
    m_Clock.Advance(1.5);
    log.Clear();
    const int updates = m_Server.requests[Net::ID_DATABASE_UPDATE_ROW];
    m_Master->RegisterHost(kGameType, "Other", "");
    Pump([] { return false; }, 0);
    EXPECT_EQ(m_Master->GetGameName(), "Room");
    EXPECT_TRUE(log.Entries().empty());

    // Unregistering removes the row and forgets the registration.
    m_Master->UnregisterHost();
    EXPECT_EQ(m_Master->GetHostIdentifier(), -1);
    EXPECT_FALSE(m_Master->IsRegistered());
    EXPECT_EQ(m_Master->GetGameType(), "");
    ASSERT_TRUE(Pump([&] { return Rows() == 0; }));
    EXPECT_EQ(m_Server.requests[Net::ID_DATABASE_UPDATE_ROW], updates);
}

TEST_F(MasterServerTest, RefusedRegistrationsSayWhy)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool running;
        const char* error;
        int32_t event;
    };
    const Case cases[] = {
        {"", "Room", true, "Empty game type given during host registration, aborting", 0},
        {kGameType, "", true, "Empty game name given during host registration, aborting", 1},
        {kGameType, "Room", false, "It's not possible to register a host until it is running.", 2},
    };
    NetworkManager& running = Host();
    NetworkManager& stopped = MakeManager();
    for (const Case& c : cases)
    {
        SetManagerInTable(kNetworkManagerIndex, c.running ? &running : &stopped);
        Messages().clear();
        LogCapture log;
        m_Master->RegisterHost(c.type, c.name, "");
        EXPECT_EQ(CountLogged(log, c.error), 1u) << c.error;
        EXPECT_EQ(Messages(), (std::vector<Message>{{"OnMasterServerEvent", c.event}})) << c.error;
        EXPECT_FALSE(m_Master->IsRegistrationPending());
    }
}

TEST_F(MasterServerTest, HostUpdatesGoOnlyWhenTheRowChangedAndTheNameIsLongEnough)
{
    NetworkManager& host = Host();
    m_Master->RegisterHost(kGameType, "R", "");
    ASSERT_TRUE(Registered()) << "a one-character name registers";

    // Unchanged: nothing is sent and the time stays.
    const double sentAt = m_Master->GetLastHostUpdateTime();
    const int updates = m_Server.requests[Net::ID_DATABASE_UPDATE_ROW];
    m_Clock.Advance(3.0);
    m_Master->SendHostUpdate();
    EXPECT_EQ(m_Master->GetLastHostUpdateTime(), sentAt);

    // A dedicated server reports its players and limit without itself, but
    // the periodic update waits for a two-character name.
    m_Master->SetDedicatedServer(true);
    m_Clock.Advance(11.0);
    m_Master->NetworkUpdate();
    EXPECT_EQ(m_Master->GetLastHostUpdateTime(), sentAt);

    m_Master->UnregisterHost();
    ASSERT_TRUE(Pump([&] { return Rows() == 0; }));
    m_Clock.Advance(3.0);
    m_Master->RegisterHost(kGameType, "Ro", "");
    ASSERT_TRUE(Registered());
    m_Master->SetDedicatedServer(false);
    m_Clock.Advance(11.0);
    m_Master->NetworkUpdate();
    EXPECT_EQ(m_Master->GetLastHostUpdateTime(), m_Clock.GetSeconds());
    ASSERT_TRUE(Pump([&] {
        return Rows() == 1 && m_Server.Table(kGameType)->rows[0].cells[6].numeric == 1.0;
    }));
    EXPECT_EQ(m_Server.Table(kGameType)->rows[0].cells[7].numeric, host.GetMaxConnections() + 1);
    EXPECT_GT(m_Server.requests[Net::ID_DATABASE_UPDATE_ROW], updates + 1);

    // And the other way: the dedicated flag takes the host out of its counts.
    m_Master->SetDedicatedServer(true);
    m_Clock.Advance(11.0);
    m_Master->NetworkUpdate();
    ASSERT_TRUE(Pump([&] { return m_Server.Table(kGameType)->rows[0].cells[6].numeric == 0.0; }));
    EXPECT_EQ(m_Server.Table(kGameType)->rows[0].cells[7].numeric, host.GetMaxConnections());
    EXPECT_EQ(Rows(), 1u) << "updates change the host's own row";
}

TEST_F(MasterServerTest, AQueryListsTheHostsAndAnIdleQueryPeerCloses)
{
    NetworkManager& host = Host();
    m_Master->RegisterHost(kGameType, "Room", "come in");
    ASSERT_TRUE(Registered());

    Messages().clear();
    m_Master->QueryHostList(kGameType);
    EXPECT_TRUE(m_Master->IsQueryPending());
    // A second query while the first waits is ignored but renews the time.
    m_Clock.Advance(1.0);
    m_Master->QueryHostList("Another type");
    EXPECT_EQ(m_Master->GetLastQueryTime(), m_Clock.GetSeconds());
    EXPECT_EQ(m_Master->GetGameType(), kGameType);
    ASSERT_TRUE(Pump([&] { return CountMessage("OnMasterServerEvent", 4) == 1; }));
    ASSERT_EQ(m_Master->GetHostList().size(), 1u);
    const HostData& listed = m_Master->GetHostList()[0];
    EXPECT_EQ(listed.m_GameType, kGameType);
    EXPECT_EQ(listed.m_GameName, "Room");
    EXPECT_EQ(listed.m_Comment, "come in");
    EXPECT_EQ(listed.m_IP, (std::vector<std::string>{"10.0.0.5", "192.168.0.7"}));
    EXPECT_EQ(listed.m_Port, host.GetPeer().GetInternalID().port);
    EXPECT_EQ(listed.m_GUID, host.GetPeer().GetMyGUID().ToString());
    EXPECT_EQ(listed.m_ConnectedPlayers, 1);
    EXPECT_FALSE(listed.m_PasswordProtected);

    // Twenty idle seconds after the last query, with nothing registered,
    // the query peer shuts down.
    m_Master->UnregisterHost();
    ASSERT_NE(m_Master->GetQueryPeer(), nullptr);
    m_Clock.Advance(19.0);
    m_Master->NetworkUpdate();
    EXPECT_TRUE(m_Master->GetQueryPeer()->IsActive());
    m_Clock.Advance(2.0);
    m_Master->NetworkUpdate();
    EXPECT_FALSE(m_Master->GetQueryPeer()->IsActive());
}

// A query answer of one table whose rows the test fills.
class HostListTest : public MasterServerTest
{
protected:
    void SetUp() override
    {
        MasterServerTest::SetUp();
        m_Table.columns = {{"a", Net::kDatabaseText}, {"b", Net::kDatabaseNumeric}, {"c", Net::kDatabaseNumeric},
                           {"d", Net::kDatabaseNumeric}};
        for (const Net::DatabaseColumn& column : Net::MasterServerHostColumns())
            m_Table.columns.push_back(column);
        m_Table.columns.push_back({"GUID", Net::kDatabaseText});
    }
    Net::DatabaseRow& AddRow(const char* name, std::vector<uint8_t> addresses, const char* guid)
    {
        Net::DatabaseRow row;
        row.id = static_cast<uint32_t>(m_Table.rows.size() + 1);
        row.cells.resize(m_Table.columns.size());
        row.cells[5].SetText(name);
        row.cells[9].SetBytes(std::move(addresses));
        row.cells[10].SetNumeric(25000);
        if (guid != nullptr)
            row.cells[12].SetText(guid);
        m_Table.rows.push_back(row);
        return m_Table.rows.back();
    }
    static std::vector<uint8_t> Slots(std::initializer_list<const char*> texts, size_t size)
    {
        std::vector<uint8_t> bytes(size, 0);
        size_t offset = 0;
        for (const char* text : texts)
        {
            std::memcpy(bytes.data() + offset, text, std::min<size_t>(std::strlen(text), 16));
            offset += 16;
        }
        return bytes;
    }
    void Deliver()
    {
        Net::BitStream answer;
        answer.Write(static_cast<uint8_t>(Net::ID_DATABASE_QUERY_REPLY));
        m_Table.Serialize(answer);
        m_Master->HandlePacket(PacketOf(answer, m_Server.Address()));
    }
    Net::DatabaseTable m_Table;
};

TEST_F(HostListTest, MalformedRowsAreSkippedAndAddressSlotsStayInsideTheirCell)
{
    AddRow("forty", std::vector<uint8_t>(40, '1'), "1");
    AddRow("one address", Slots({"10.1.1.1", ""}, 32), "2");
    AddRow("no guid", Slots({"10.2.2.2"}, 16), nullptr);
    // A slot that fills all 16 bytes has no zero byte: read no further.
    AddRow("full slot", Slots({"1234567890123456", "10.3.3.3"}, 32), "4");
    LogCapture log;
    Deliver();
    EXPECT_EQ(CountLogged(log, "Malformed data inside IP information packet. Size was 40.000000"), 1u);
    EXPECT_EQ(CountLogged(log, "Received malformed data in the host list from the master server\n"), 1u);
    ASSERT_EQ(m_Master->GetHostList().size(), 3u);
    EXPECT_EQ(m_Master->GetHostList()[0].m_GameName, "forty");
    EXPECT_TRUE(m_Master->GetHostList()[0].m_IP.empty());
    EXPECT_EQ(m_Master->GetHostList()[1].m_IP, (std::vector<std::string>{"10.1.1.1"}));
    EXPECT_EQ(m_Master->GetHostList()[2].m_IP, (std::vector<std::string>{"1234567890123456", "10.3.3.3"}));
    EXPECT_EQ(CountMessage("OnMasterServerEvent", 4), 1u);
}

TEST_F(HostListTest, ACutAnswerEmptiesTheListAndStillAnnouncesIt)
{
    AddRow("whole", Slots({"10.1.1.1"}, 16), "1");
    Deliver();
    ASSERT_EQ(m_Master->GetHostList().size(), 1u);
    Net::BitStream answer;
    answer.Write(static_cast<uint8_t>(Net::ID_DATABASE_QUERY_REPLY));
    m_Table.Serialize(answer);
    // Every length short of the whole answer.
    for (uint32_t length = 1; length < answer.GetNumberOfBytesUsed(); length += 7)
    {
        Net::BitStream cut(answer.GetData(), length, true);
        Messages().clear();
        LogCapture log;
        m_Master->HandlePacket(PacketOf(cut, m_Server.Address()));
        EXPECT_TRUE(m_Master->GetHostList().empty()) << length;
        EXPECT_EQ(CountMessage("OnMasterServerEvent", 4), 1u) << length;
    }
}

TEST_F(HostListTest, ArbitraryBytesBehindEachIdentifierAreDroppedOrHandled)
{
    // What the fuzz target feeds, in a fixed sequence: every identifier the
    // handler reads a body for, followed by bytes of any kind and length.
    AddRow("whole", Slots({"10.1.1.1"}, 16), "1");
    Net::BitStream valid;
    m_Table.Serialize(valid);
    std::mt19937 random(269);
    const uint8_t identifiers[] = {78, 200, 201, 202};
    LogCapture log;
    for (int i = 0; i < 2000; ++i)
    {
        Net::BitStream packet;
        packet.Write(identifiers[i % 4]);
        if (i % 8 == 0)
        {
            // A valid table with some of its bytes changed.
            std::vector<uint8_t> bytes(valid.GetData(), valid.GetData() + valid.GetNumberOfBytesUsed());
            for (int flips = 0; flips < 3; ++flips)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            packet.WriteBytes(bytes.data(), bytes.size());
        }
        else
            for (uint32_t n = random() % 40; n > 0; --n)
                packet.Write(static_cast<uint8_t>(random()));
        m_Master->HandlePacket(PacketOf(packet, m_Server.Address()));
        ASSERT_LE(m_Master->GetHostList().size(), 1u);
    }
}

TEST_F(MasterServerTest, TheMasterServersOwnMessages)
{
    NetworkManager& host = Host();
    (void)host;
    const Net::SystemAddress from = m_Server.Address();
    auto message = [&](std::initializer_list<uint8_t> bytes) {
        Net::BitStream stream;
        for (uint8_t byte : bytes)
            stream.Write(byte);
        LogCapture log;
        m_Master->HandlePacket(PacketOf(stream, from));
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries())
            lines.push_back(entry.m_Message);
        return lines;
    };
    const std::string unknown = "Unknown message from master server (" + from.ToString() + ") ";
    EXPECT_TRUE(message({202, 0, 0, 0, 0}).empty()) << "a text of length 0 is ignored";
    EXPECT_EQ(message({202, 0, 0, 0, 2, 'h', 'i'}), (std::vector<std::string>{"Message from master server: hi"}));
    EXPECT_EQ(message({202, 0, 0, 0, 9, 'h', 'i'}), (std::vector<std::string>{unknown + "202"}))
        << "a length beyond the message";
    EXPECT_EQ(message({99}), (std::vector<std::string>{unknown + "99"}));
    EXPECT_EQ(message({200, 0, 7}), (std::vector<std::string>{unknown + "200"}));
    EXPECT_EQ(m_Master->GetHostIdentifier(), -1);
    EXPECT_EQ(message({201, 1, 2}), (std::vector<std::string>{unknown + "201"}));
    EXPECT_EQ(message({79}), (std::vector<std::string>{"Unkown game type"}));
    EXPECT_EQ(message({80}), (std::vector<std::string>{"Incorrect master server password"}));
}

TEST_F(MasterServerTest, AStoppedMasterServerFailsTheConnection)
{
    Host();
    Net::SystemAddress nobody = m_Server.Address();
    m_Server.peer.Shutdown(0);
    m_Master->SetMasterServerAddress(nobody);
    LogCapture log;
    m_Master->RegisterHost(kGameType, "Room", "");
    ASSERT_TRUE(Pump([&] { return CountMessage("OnFailedToConnectToMasterServer", 15) == 1; }, 15));
    EXPECT_EQ(CountLogged(log, "Failed to connect to master server at " + nobody.ToString()), 1u);
    EXPECT_FALSE(m_Master->IsRegistrationPending());
    EXPECT_FALSE(m_Master->IsRegistered());
}

TEST_F(MasterServerTest, ALostConnectionOnAServerResendsTheRow)
{
    Host();
    m_Master->RegisterHost(kGameType, "Room", "");
    ASSERT_TRUE(Registered());
    const int updates = m_Server.requests[Net::ID_DATABASE_UPDATE_ROW];
    Net::BitStream lost;
    lost.Write(static_cast<uint8_t>(Net::ID_CONNECTION_LOST));
    LogCapture log;
    m_Master->HandlePacket(PacketOf(lost, m_Server.Address()));
    EXPECT_EQ(CountLogged(log, "Lost connection to master server, reconnecting and resending host info"), 1u);
    ASSERT_TRUE(Pump([&] { return m_Server.requests[Net::ID_DATABASE_UPDATE_ROW] == updates + 1; }));
    EXPECT_TRUE(m_Master->IsRegistered());
    EXPECT_EQ(Rows(), 1u);
}

TEST_F(MasterServerTest, ARedirectFromTheMasterServerMovesTheQueryAndNoOneElseMay)
{
    NetworkManager& client = MakeManager();
    client.m_DebugLevel = 1;
    SetManagerInTable(kNetworkManagerIndex, &client);
    m_Second = std::make_unique<LocalMasterServer>();
    const Net::SystemAddress second = m_Second->Address();
    Net::BitStream redirect;
    redirect.Write(static_cast<uint8_t>(Net::ID_MASTER_SERVER_REDIRECT));
    redirect.Write(~second.binaryAddress);
    redirect.Write(second.port);
    redirect.Write(~second.binaryAddress);
    redirect.Write(uint16_t(50005));

    // From anyone but the master server it is an unknown message.
    LogCapture log;
    const Net::SystemAddress stranger{second.binaryAddress, 4000, 0xFFFF};
    m_Master->HandlePacket(PacketOf(redirect, stranger));
    EXPECT_EQ(CountLogged(log, "Unknown message from master server (" + stranger.ToString() + ") 201"), 1u);
    EXPECT_EQ(m_Master->GetMasterServerAddress(), m_Server.Address());

    // The master server's own redirect re-runs the query at the second one.
    m_Master->QueryHostList(kGameType);
    ASSERT_TRUE(Pump([&] { return m_Server.requests[Net::ID_DATABASE_QUERY_REQUEST] == 1; }));
    ASSERT_TRUE(m_Server.server.SendRedirect(m_Server.last, second, second));
    ASSERT_TRUE(Pump([&] { return m_Second->requests[Net::ID_DATABASE_QUERY_REQUEST] == 1; }));
    EXPECT_EQ(m_Master->GetMasterServerAddress(), second);
    EXPECT_EQ(CountLogged(log, "Redirecting master server host list queries to " + second.ToString()), 1u);
}

TEST_F(MasterServerTest, ApplicationQuitReturnsTheMembersToTheirDefaults)
{
    Host();
    m_Master->SetUpdateRate(3);
    m_Master->SetDedicatedServer(true);
    m_Master->RegisterHost(kGameType, "Room", "c");
    ASSERT_TRUE(Registered());
    m_Master->ApplicationQuit();
    EXPECT_EQ(m_Master->GetHostIdentifier(), -1);
    EXPECT_FALSE(m_Master->IsRegistered());
    EXPECT_EQ(m_Master->GetGameName(), "");
    EXPECT_EQ(m_Master->GetUpdateRate(), 10);
    EXPECT_FALSE(m_Master->IsDedicatedServer());
    EXPECT_EQ(m_Master->GetMasterServerAddress(), (Net::SystemAddress{0, 23466, 0}));
    EXPECT_TRUE(m_Master->GetHostList().empty());
}

TEST_F(MasterServerTest, WithoutAnAddressNothingConnects)
{
    Host();
    m_Master->SetMasterServerAddress(Net::SystemAddress{0, 23466, 0xFFFF});
    LogCapture log;
    m_Master->RegisterHost(kGameType, "Room", "");
    EXPECT_EQ(CountLogged(log, "Cannot resolve master server address, you must be connected to the internet before "
                               "using it or set the address to something accessible to you."),
              1u);
    EXPECT_FALSE(m_Master->IsRegistrationPending());
}
#ifdef NUVRA_MASTER_SERVER_PROGRAM
TEST_F(MasterServerTest, TheMasterServerProgramStoresAPlayerSideHost)
{
    const uint16_t port = Testing::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    Testing::MasterServerProgram program(port);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(Pump([&] { return program.Output().find("Master server listening on 127.0.0.1:") != std::string::npos; }));

    NetworkManager& host = Host();
    m_Master->SetMasterServerAddress(Net::SystemAddress{0x0100007F, port, 0xFFFF});
    m_Master->RegisterHost(kGameType, "Program room", "");
    ASSERT_TRUE(Registered());
    ASSERT_TRUE(Pump([&] { return program.Output().find("Stored host row") != std::string::npos; }));
    EXPECT_NE(program.Output().find("of game type 'Nuvra Test': \"Program room\" 1/" +
                                    std::to_string(host.GetMaxConnections() + 1) + " players, port " +
                                    std::to_string(host.GetPeer().GetInternalID().port)),
              std::string::npos)
        << program.Output();

    // A query through the program lists the host.
    m_Master->QueryHostList(kGameType);
    ASSERT_TRUE(Pump([&] { return CountMessage("OnMasterServerEvent", 4) == 1; }));
    ASSERT_EQ(m_Master->GetHostList().size(), 1u);
    EXPECT_EQ(m_Master->GetHostList()[0].m_GameName, "Program room");
}
#endif
} // namespace
} // namespace Nuvra::MasterServerInterfaceTests
