// The debug link's host in a running scene with a fake developer tool on
// 127.0.0.1: values recorded before the tool is there wait and go out in
// order once it connects, a connected send tests the link with an int 0
// first, a tool that quits fails the test write and the host looks for it
// again, a second host removes itself, and with the console's switch off
// nothing is opened at all. The tool's received stream is written beside
// the test's output ("DebugLinkRecordStream.txt").

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/DevLink/DebugLinkHost.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/DebugLink/DebugLinkConnection.h"
#include "Game/World/DebugLink/DebugLinkDiscovery.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/Sockets.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Game::Testing
{
namespace
{
class DebugLinkHostArenaTests : public CoreArenaTest
{
};

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

uint16_t BoundPort(int socket)
{
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

uint16_t FreeUdpPort()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    const uint16_t port = BoundPort(probe);
    ::close(probe);
    return port;
}

// The developer tool's side: it listens on 127.0.0.1, announces itself to
// the game and reads the link's records off its connection.
struct FakeTool
{
    int listener = -1;
    int connection = -1;
    std::vector<uint8_t> received;

    FakeTool()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 4);
    }
    void Announce(uint16_t gamePort) const
    {
        const std::string datagram = "NUVRA_TOOL:09127.0.0.1";
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in game = Loopback(gamePort);
        ::sendto(udp, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&game), sizeof(game));
        ::close(udp);
    }
    bool Accept()
    {
        pollfd ready = {listener, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0)
            return false;
        connection = ::accept(listener, nullptr, nullptr);
        return connection >= 0;
    }
    // Exactly count bytes (they are in the socket once the frame that wrote
    // them has ended); none when the link sent fewer.
    std::optional<std::vector<uint8_t>> Read(size_t count)
    {
        std::vector<uint8_t> bytes(count);
        size_t have = 0;
        while (have < count)
        {
            pollfd ready = {connection, POLLIN, 0};
            if (::poll(&ready, 1, 2000) <= 0)
                return std::nullopt;
            const ssize_t read = ::recv(connection, bytes.data() + have, count - have, 0);
            if (read <= 0)
                return std::nullopt;
            have += static_cast<size_t>(read);
        }
        received.insert(received.end(), bytes.begin(), bytes.end());
        return bytes;
    }
    std::optional<int32_t> ReadInt()
    {
        const auto bytes = Read(4);
        if (!bytes)
            return std::nullopt;
        return static_cast<int32_t>((uint32_t((*bytes)[0]) << 24) | (uint32_t((*bytes)[1]) << 16) |
                                    (uint32_t((*bytes)[2]) << 8) | uint32_t((*bytes)[3]));
    }
    std::string ReadString()
    {
        const std::optional<int32_t> count = ReadInt();
        if (!count || *count < 0 || *count > 256)
            return "<bad count>";
        const auto bytes = Read(static_cast<size_t>(*count));
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<short>";
    }
    // One record as "marker key value flag".
    std::string ReadRecord()
    {
        const std::string marker = ReadString();
        const std::string key = ReadString();
        const std::optional<int32_t> value = ReadInt();
        const auto flag = Read(1);
        if (!value || !flag)
            return marker + " " + key + " <short>";
        return marker + " " + key + " " + std::to_string(*value) + " " + std::to_string((*flag)[0]);
    }
    void Quit()
    {
        ::close(connection);
        connection = -1;
    }
    ~FakeTool()
    {
        if (connection >= 0)
            ::close(connection);
        ::close(listener);
    }
};

FakeTool* s_Tool = nullptr;
DebugLinkHost* s_Host = nullptr;

System::String* S(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}

// Frames until the condition holds (the discovery's threads run meanwhile).
template <class Condition>
bool StepUntil(GameArena& arena, Condition condition)
{
    for (int frame = 0; frame < 600 && !condition(); ++frame)
    {
        arena.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

void LinkWithTool(GameArena& arena)
{
    NuvraEngine::GameObject* core = MakeCore({});
    core->GetComponent<DevConsole>()->DebugLink = true;
    s_Tool = new FakeTool();
    GetDebugLinkSettings().broadcastAddress = "127.0.0.1";
    GetDebugLinkSettings().announcePort = FreeUdpPort();
    GetDebugLinkSettings().toolPort = BoundPort(s_Tool->listener);

    s_Host = NuvraEngine::GameObject::New(S("DebugLink"))->AddComponent<DebugLinkHost>();
    DebugLinkHost* second = NuvraEngine::GameObject::New(S("DebugLink copy"))->AddComponent<DebugLinkHost>();
    arena.StepFrames(2);
    Trace("second host alive: %d, instance is the first: %d", NuvraEngine::Obj<DebugLinkHost>(second) ? 1 : 0,
          DebugLinkHost::get_Instance() == s_Host ? 1 : 0);

    // Three values before any tool: each waits in its own deferred send.
    SaveStore::RecordStat(S("kills"), 3.9f);
    SaveStore::RecordStat(S("rooms"), 12.0f);
    SaveStore::RecordStat(S("deaths"), -1.5f);
    arena.StepFrames(2);
    Trace("before the tool: connected %d, tool saw a connection %d", s_Host->connected ? 1 : 0,
          s_Tool->Accept() ? 1 : 0);

    s_Tool->Announce(GetDebugLinkSettings().announcePort);
    const bool connected = StepUntil(arena, [] { return s_Host->connected; });
    const bool accepted = StepUntil(arena, [] { return s_Tool->connection >= 0 || s_Tool->Accept(); });
    Trace("tool found: connected %d, accepted %d", connected ? 1 : 0, accepted ? 1 : 0);
    arena.StepFrames(3);
    for (int i = 0; i < 3; ++i)
        Trace("deferred record: %s", s_Tool->ReadRecord().c_str());

    // Connected: the test write, then the record.
    s_Host->SendValue(S("score"), 250);
    const std::optional<int32_t> test = s_Tool->ReadInt();
    Trace("test write %d, then record: %s", test ? *test : -99, s_Tool->ReadRecord().c_str());

    {
        std::ofstream stream("DebugLinkRecordStream.txt");
        for (size_t i = 0; i < s_Tool->received.size(); ++i)
        {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%02X", s_Tool->received[i]);
            stream << hex << ((i + 1) % 16 == 0 ? "\n" : " ");
        }
        stream << "\n";
    }

    // The tool quits: the next test write fails, the host looks again and
    // the value waits for the next tool.
    s_Tool->Quit();
    StepUntil(arena, [] { return s_Host->connection->HasReaderEnded(); });
    s_Host->SendValue(S("score"), 260);
    Trace("after the tool quit: connected %d, connection %d, looking again %d", s_Host->connected ? 1 : 0,
          s_Host->connection != nullptr ? 1 : 0, s_Host->broadcaster->IsListening() ? 1 : 0);
    NuvraEngine::Object::Destroy(s_Host->get_gameObject());
    arena.StepFrames(1);
    Trace("host destroyed: listening %d", s_Host->broadcaster->IsListening() ? 1 : 0);
    delete s_Tool;
    s_Tool = nullptr;
}

TEST_F(DebugLinkHostArenaTests, ValuesReachTheToolInOrderAndALostToolIsLookedForAgain)
{
    const ArenaRun run = Run(&LinkWithTool);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "second host alive: 0, instance is the first: 1",
        "before the tool: connected 0, tool saw a connection 0",
        "tool found: connected 1, accepted 1",
        // Truncated toward zero; the flag is 1 with no overlay setting on.
        "deferred record: NUVRA_LINK_EVENT kills 3 1",
        "deferred record: NUVRA_LINK_EVENT rooms 12 1",
        "deferred record: NUVRA_LINK_EVENT deaths -1 1",
        "test write 0, then record: NUVRA_LINK_EVENT score 250 1",
        "after the tool quit: connected 0, connection 0, looking again 1",
        "host destroyed: listening 0",
    };
    EXPECT_EQ(lines, expected);
}

void SwitchOff(GameArena& arena)
{
    MakeCore({});
    GetDebugLinkSettings().broadcastAddress = "127.0.0.1";
    GetDebugLinkSettings().announcePort = FreeUdpPort();
    s_Host = NuvraEngine::GameObject::New(S("DebugLink"))->AddComponent<DebugLinkHost>();
    arena.StepFrames(2);
    s_Host->SendValue(S("kills"), 4);
    SaveStore::RecordStat(S("rooms"), 5.0f);
    arena.StepFrames(2);
    // The announcement port is still free: nobody bound it.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = Loopback(GetDebugLinkSettings().announcePort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool portFree = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    Trace("switch off: broadcaster %d, connection %d, port free %d", s_Host->broadcaster != nullptr ? 1 : 0,
          s_Host->connection != nullptr ? 1 : 0, portFree ? 1 : 0);
}

TEST_F(DebugLinkHostArenaTests, WithTheSwitchOffNothingIsSentOrOpened)
{
    const ArenaRun run = Run(&SwitchOff);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 1u);
    EXPECT_EQ(run.m_Trace[0].substr(run.m_Trace[0].find(' ') + 1), "switch off: broadcaster 0, connection 0, port free 1");
}
} // namespace
} // namespace Game::Testing
