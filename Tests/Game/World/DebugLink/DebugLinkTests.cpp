// The debug link's two halves on the loopback address: the wire encoding
// and the connection's reader over a socket pair, the decoders' refusal of
// counts no stream should make them allocate, and the discovery finding a
// fake tool that announces itself on 127.0.0.1 among malformed datagrams.

#include "Game/World/DebugLink/DebugLinkConnection.h"
#include "Game/World/DebugLink/DebugLinkDiscovery.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/Sockets.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
void RegisterDebugLogHandlerBindings();
}

namespace Game::Testing
{
namespace
{
using System::Net::Sockets::TcpClient;

// The link writes its lines through the managed log, whose internal calls
// the library runtime leaves out.
void EnableManagedLog()
{
    static const bool s_Registered = (Nuvra::RegisterDebugLogHandlerBindings(), true);
    (void)s_Registered;
}

// Waits for a condition another thread brings about; the bound only keeps
// a broken build from hanging, it is not what the test checks.
template <class Condition>
bool Eventually(Condition condition)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Both ends of a connected stream: the link's client and the tool's raw end.
struct Pair
{
    std::shared_ptr<TcpClient> link;
    int tool = -1;
    Pair()
    {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        link = TcpClient::Adopt(ends[0]);
        tool = ends[1];
    }
    ~Pair() { CloseTool(); }
    void CloseTool()
    {
        if (tool >= 0)
            ::close(tool);
        tool = -1;
    }
    // Every byte the link wrote so far (the tool end does not block).
    std::vector<uint8_t> Drain() const
    {
        std::vector<uint8_t> bytes;
        uint8_t buffer[256];
        for (;;)
        {
            const ssize_t read = ::recv(tool, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (read <= 0)
                return bytes;
            bytes.insert(bytes.end(), buffer, buffer + read);
        }
    }
    void Send(const std::string& bytes) const { ASSERT_EQ(::send(tool, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
};

TEST(DebugLinkConnectionTests, WritesEachValueBigEndian)
{
    Pair pair;
    DebugLinkConnection* link = DebugLinkConnection::Create(pair.link);
    struct Case
    {
        const char* what;
        std::function<bool()> write;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"int 1", [&] { return link->WriteInt(1); }, {0, 0, 0, 1}},
        {"int -2", [&] { return link->WriteInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"keep-alive", [&] { return link->SendKeepAlive(); }, {0, 0, 0, 0}},
        {"float 1.5", [&] { return link->WriteFloat(1.5f); }, {0x3F, 0xC0, 0, 0}},
        {"bool true", [&] { return link->WriteBool(true); }, {1}},
        {"bool false", [&] { return link->WriteBool(false); }, {0}},
        {"empty text", [&] { return link->WriteString(Nuvra::Vorpex::NewString("")); }, {0, 0, 0, 0}},
        // Two characters, five UTF-8 bytes: the count is the bytes'.
        {"non-ASCII text",
         [&] { return link->WriteString(Nuvra::Vorpex::NewString("\xC3\xA9\xE2\x82\xAC")); },
         {0, 0, 0, 5, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.write()) << c.what;
        EXPECT_EQ(pair.Drain(), c.bytes) << c.what;
    }
    link->Close();
    link->Finalize(); // what the collector does with the link once it is unreachable
}

TEST(DebugLinkConnectionTests, ReaderCountsOnlyWholeMarkersAndStopsWhenTheToolLeaves)
{
    Pair pair;
    DebugLinkConnection* link = DebugLinkConnection::Create(pair.link);
    std::string broken = DebugLinkConnection::kMarker;
    broken[broken.size() / 2] = '#';
    pair.Send(broken);
    pair.Send(DebugLinkConnection::kMarker);
    pair.CloseTool();
    ASSERT_TRUE(Eventually([&] { return link->HasReaderEnded(); })) << "the reader did not stop at the tool's end";
    EXPECT_EQ(link->GetMarkerMatches(), 1);
    link->Close();
    link->Finalize(); // what the collector does with the link once it is unreachable
}

TEST(DebugLinkConnectionTests, MatcherDoesNotRetryTheBreakingByteAsAFirstByte)
{
    // "NNUVRA..." : the second N breaks the match at position 1 and is not
    // taken as a new start, so no marker is seen.
    const std::string marker = DebugLinkConnection::kMarker;
    const std::string doubled = marker.substr(0, 1) + marker;
    DebugLinkConnection::MarkerMatcher matcher;
    EXPECT_EQ(matcher.Feed(reinterpret_cast<const uint8_t*>(doubled.data()), doubled.size()), 0);
    DebugLinkConnection::MarkerMatcher fresh;
    const std::string twice = marker + marker;
    EXPECT_EQ(fresh.Feed(reinterpret_cast<const uint8_t*>(twice.data()), twice.size()), 2);
}

TEST(DebugLinkConnectionTests, KeepAliveToAToolThatQuitFailsWithItsDebugLine)
{
    EnableManagedLog();
    Pair pair;
    DebugLinkConnection* link = DebugLinkConnection::Create(pair.link);
    pair.CloseTool();
    ASSERT_TRUE(Eventually([&] { return link->HasReaderEnded(); }));
    Nuvra::LogCapture log;
    EXPECT_FALSE(link->SendKeepAlive());
    bool logged = false;
    for (const auto& entry : log.Entries())
        logged |= entry.m_Message.find("keep-alive to the tool failed") != std::string::npos;
    EXPECT_TRUE(logged);
    link->Close();
    link->Finalize(); // what the collector does with the link once it is unreachable
    EXPECT_FALSE(link->WriteInt(1)) << "a closed link writes nothing";
}

TEST(DebugLinkConnectionTests, DecodersReadValuesAndRefuseCountsWithoutAllocating)
{
    auto decode = [](const std::string& bytes) {
        Pair pair;
        pair.Send(bytes);
        pair.CloseTool();
        return DebugLinkConnection::ReadString(*pair.link);
    };
    EXPECT_EQ(decode(std::string("\0\0\0\3abc", 7)), "abc");
    EXPECT_EQ(decode(std::string("\0\0\0\0", 4)), "");
    EXPECT_FALSE(decode("\xFF\xFF\xFF\xFF")) << "a negative count";
    EXPECT_FALSE(decode("\x7F\xFF\xFF\xFF")) << "a count far beyond any event name";
    EXPECT_FALSE(decode(std::string("\0\0\0\x0A" "abc", 7))) << "the stream ends before the count";
    EXPECT_FALSE(decode(std::string("\0\0", 2))) << "the count itself is cut short";

    Pair pair;
    pair.Send(std::string("\x3F\xC0\0\0\x02\0\0\0\x2A", 9));
    EXPECT_EQ(DebugLinkConnection::ReadFloat(*pair.link), 1.5f);
    EXPECT_EQ(DebugLinkConnection::ReadBool(*pair.link), true);
    EXPECT_EQ(DebugLinkConnection::ReadInt(*pair.link), 42);
}

TEST(DebugLinkDiscoveryTests, AnnouncementCarriesTheAddressLengthInTwoDigits)
{
    EXPECT_EQ(DebugLinkDiscovery::MakeAnnouncement("192.168.1.5"), std::string("NUVRA_GAME:11192.168.1.5"));
    EXPECT_EQ(DebugLinkDiscovery::MakeAnnouncement("10.0.0.7"), std::string("NUVRA_GAME:0810.0.0.7"));
    EXPECT_NE(std::string(DebugLinkDiscovery::kGamePrefix), DebugLinkDiscovery::kToolPrefix);
}

TEST(DebugLinkDiscoveryTests, EachDatagramIsReadOnlyAsFarAsItsBytesGo)
{
    using Kind = DebugLinkDiscovery::DatagramKind;
    struct Case
    {
        std::string datagram;
        Kind kind;
        const char* address;
    };
    const std::string sender = "10.0.0.7";
    const Case cases[] = {
        {"", Kind::kTooShort, ""},
        {"NUVRA_TOOL", Kind::kTooShort, ""},
        {"NUVRA_GAME:0810.0.0.7", Kind::kOtherPrefix, ""},
        {"NUVRA_TOOL:", Kind::kNoLength, ""},
        {"NUVRA_TOOL:0", Kind::kNoLength, ""},
        {"NUVRA_TOOL:x8", Kind::kNoLength, ""},
        {"NUVRA_TOOL:0810.0.0.", Kind::kShorterThanAddress, ""},
        {"NUVRA_TOOL:9910.0.0.7", Kind::kShorterThanAddress, ""},
        {"NUVRA_TOOL:0810.0.0.8", Kind::kNotSender, "10.0.0.8"},
        {"NUVRA_TOOL:0010.0.0.7", Kind::kNotSender, ""},
        {"NUVRA_TOOL:0810.0.0.7", Kind::kTool, "10.0.0.7"},
        // Bytes after the announced length are not part of the address.
        {"NUVRA_TOOL:0810.0.0.7trailing", Kind::kTool, "10.0.0.7"},
    };
    for (const Case& c : cases)
    {
        std::string prefix;
        std::string address;
        EXPECT_EQ(DebugLinkDiscovery::ReadDatagram(c.datagram, sender, prefix, address), c.kind) << c.datagram;
        EXPECT_EQ(address, c.address) << c.datagram;
    }
}

TEST(DebugLinkDiscoveryTests, CopyBytesGivesTheRangeOrRaisesForAShortSource)
{
    System::ArrayOf<uint8_t>* source = Nuvra::Vorpex::NewArray<uint8_t>(4);
    for (int32_t i = 0; i < 4; ++i)
        (*source)[i] = static_cast<uint8_t>(10 + i);
    EXPECT_EQ(DebugLinkDiscovery::CopyBytes(source, 1, 0)->GetLength(), 0);
    EXPECT_EQ(DebugLinkDiscovery::CopyBytes(source, 1, -3)->GetLength(), 0);
    System::ArrayOf<uint8_t>* copy = DebugLinkDiscovery::CopyBytes(source, 1, 3);
    ASSERT_EQ(copy->GetLength(), 3);
    EXPECT_EQ((*copy)[0], 11);
    EXPECT_EQ((*copy)[2], 13);
    std::string raised = "nothing";
    try
    {
        DebugLinkDiscovery::CopyBytes(source, 2, 3);
    }
    catch (const Nuvra::Vorpex::ManagedException& exception)
    {
        raised = exception.GetException()->GetScriptingClass()->FullName();
    }
    EXPECT_EQ(raised, "System.IndexOutOfRangeException");
}

// A port nothing listens on right now, of the given socket type.
uint16_t FreePort(int type)
{
    const int probe = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The fake tool: a TCP listener on 127.0.0.1 and its announcements.
struct FakeTool
{
    int listener = -1;
    uint16_t port = 0;
    FakeTool()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(listener, 4), 0);
        socklen_t size = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~FakeTool() { ::close(listener); }
    static void Announce(const std::string& datagram, uint16_t gamePort)
    {
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in game{};
        game.sin_family = AF_INET;
        game.sin_port = htons(gamePort);
        game.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(udp, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&game), sizeof(game));
        ::close(udp);
    }
    // A connection waiting to be accepted (or -1), without blocking.
    int TryAccept() const
    {
        pollfd ready = {listener, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0)
            return -1;
        return ::accept(listener, nullptr, nullptr);
    }
};

class DebugLinkDiscoveryLoopbackTests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnableManagedLog();
        m_Saved = GetDebugLinkSettings();
        GetDebugLinkSettings().broadcastAddress = "127.0.0.1";
        GetDebugLinkSettings().announcePort = FreePort(SOCK_DGRAM);
        GetDebugLinkSettings().toolPort = m_Tool.port;
    }
    void TearDown() override { GetDebugLinkSettings() = m_Saved; }

    DebugLinkSettings m_Saved;
    FakeTool m_Tool;
};

TEST_F(DebugLinkDiscoveryLoopbackTests, FindsTheToolPastMalformedAndForeignAnnouncements)
{
    Nuvra::LogCapture log;
    DebugLinkDiscovery* discovery = Nuvra::Vorpex::New<DebugLinkDiscovery>();
    ASSERT_TRUE(discovery->IsListening());
    discovery->Start();
    const uint16_t port = GetDebugLinkSettings().announcePort;
    // The game announces itself before any tool answers (once a tool is
    // found it stops): wait until its own announcement came back through
    // its listener, so a loaded machine cannot let the tool go first.
    const auto heard = [&](const char* text)
    {
        discovery->FlushLog();
        for (const auto& entry : log.Entries())
            if (entry.m_Message.find(text) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(Eventually([&] { return heard("Debug link: announcement prefix NUVRA_GAME:"); }))
        << "the game's own announcement never reached its listener";
    // None of these may end the listener or open a connection.
    for (const char* datagram : {"NUVRA", "NUVRA_TOOL:", "NUVRA_TOOL:4", "NUVRA_TOOL:x9127.0.0.1",
                                 "NUVRA_TOOL:20127.0.0.1", "NUVRA_TOOL:0810.0.0.7", "NUVRA_GAME:09127.0.0.1"})
        FakeTool::Announce(datagram, port);
    FakeTool::Announce("NUVRA_TOOL:09127.0.0.1", port);
    ASSERT_TRUE(Eventually([&] { return discovery->get_ToolClient() != nullptr; })) << "no connection to the tool";
    int accepted = -1;
    ASSERT_TRUE(Eventually([&] { return (accepted = m_Tool.TryAccept()) >= 0; }));
    // A second announcement after the connection makes no second client.
    FakeTool::Announce("NUVRA_TOOL:09127.0.0.1", port);
    discovery->Stop();
    EXPECT_FALSE(discovery->IsListening());
    EXPECT_LT(m_Tool.TryAccept(), 0) << "a second connection to the tool";
    ::close(accepted);

    std::string all;
    for (const auto& entry : log.Entries())
        all += entry.m_Message + "\n";
    EXPECT_NE(all.find("Debug link: announcing NUVRA_GAME:"), std::string::npos) << all;
    EXPECT_NE(all.find("Debug link: announcement prefix NUVRA_GAME:"), std::string::npos)
        << "the game's own announcement reached its listener and was passed over";
    EXPECT_NE(all.find("announced address 10.0.0.7 is not the sender 127.0.0.1, ignored"), std::string::npos) << all;
    discovery->Finalize(); // what the collector does once it is unreachable
}

TEST_F(DebugLinkDiscoveryLoopbackTests, StopEndsBothThreadsWhileTheListenerBlocks)
{
    DebugLinkDiscovery* discovery = Nuvra::Vorpex::New<DebugLinkDiscovery>();
    discovery->Start();
    // Nothing announces: the listener blocks in its receive; Stop returns
    // only once both threads were joined.
    discovery->Stop();
    EXPECT_FALSE(discovery->IsListening());
    EXPECT_EQ(discovery->get_ToolClient(), nullptr);
    // The port is free again: a new discovery binds it.
    DebugLinkDiscovery* again = Nuvra::Vorpex::New<DebugLinkDiscovery>();
    EXPECT_TRUE(again->IsListening());
    again->Stop();
    again->Finalize(); // what the collector does once they are unreachable
    discovery->Finalize();
}
} // namespace
} // namespace Game::Testing
