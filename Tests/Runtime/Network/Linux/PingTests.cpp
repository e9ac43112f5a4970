// The ping record's paths that need no answer from a host, the echo
// packet's checksum, and the tick conversion.
#include "Runtime/Network/Linux/Ping.h"
#include "Tests/Runtime/Network/NetworkTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace Nuvra::PingTests
{
namespace
{
using Testing::CountLogged;

// Runs one ping to its end on a thread of its own, the way the network
// manager's ping thread does, and answers (time, done).
std::pair<int32_t, bool> PingOnce(const char* address)
{
    auto* ping = new PingTime(address);
    ping->Retain(); // the thread's reference
    std::thread thread([ping] { PingThreadMain(ping); });
    thread.join();
    const std::pair<int32_t, bool> result{ping->GetTime(), ping->IsDone()};
    ping->Release();
    return result;
}

TEST(Ping, AddressesThatCannotBePingedLeaveNoTime)
{
    struct Case
    {
        const char* address;
        const char* error;
    };
    const Case cases[] = {
        {"", "No IP present in PingTime structure."},
        {"::ffff:127.0.0.1", "Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        const auto [time, done] = PingOnce(c.address);
        EXPECT_EQ(CountLogged(log, c.error), 1u) << c.address;
        EXPECT_EQ(time, -1) << c.address;
        EXPECT_FALSE(done) << c.address;
    }
}

TEST(Ping, TheLoopbackAnswersWhereEchoSocketsAreAllowed)
{
    LogCapture log;
    const auto [time, done] = PingOnce("127.0.0.1");
    if (CountLogged(log, "Cannot open socket") == 1)
    {
        // net.ipv4.ping_group_range leaves this user's groups out.
        EXPECT_EQ(time, -1);
        EXPECT_FALSE(done);
        GTEST_SKIP() << "datagram ICMP sockets are refused on this machine";
    }
    EXPECT_TRUE(done);
    EXPECT_GE(time, 0);
}

TEST(Ping, TheCreatorMayLetGoBeforeTheThreadEnds)
{
    // The record goes with the last of the two releases, whichever it is
    // (the address sanitizer build sees a second free or a use after it).
    auto* ping = new PingTime("");
    ping->Retain();
    LogCapture log;
    std::thread thread([ping] { PingThreadMain(ping); });
    ping->Release();
    thread.join();
    EXPECT_EQ(CountLogged(log, "No IP present in PingTime structure."), 1u);
}

TEST(Ping, TheEchoPacketCarriesTheInternetChecksum)
{
    uint8_t packet[64];
    BuildEchoPacket(packet, false);
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ(packet[i], 'X') << i;
    // The ones'-complement sum of every 16-bit word, checksum included, is
    // all ones.
    uint32_t sum = 0;
    for (int i = 0; i < 64; i += 2)
        sum += static_cast<uint32_t>(packet[i]) << 8 | packet[i + 1];
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    EXPECT_EQ(sum, 0xFFFFu);

    BuildEchoPacket(packet, true);
    EXPECT_EQ(packet[0], 128);
    EXPECT_EQ(packet[2], 0);
    EXPECT_EQ(packet[3], 0) << "the system fills the IPv6 checksum";
}

TEST(Ping, TicksConvertThroughTheTimebase)
{
    EXPECT_EQ(MachTicksToNanoseconds(0), 0u);
    EXPECT_EQ(MachTicksToNanoseconds(12345), 12345u) << "ticks are nanoseconds here";
    const Timebase odd{125, 3};
    SetTimebaseForTesting(&odd);
    EXPECT_EQ(MachTicksToNanoseconds(3), 125u);
    EXPECT_EQ(MachTicksToNanoseconds(10), 416u) << "integer division";
    EXPECT_EQ(MachTicksToNanoseconds(0), 0u);
    const Timebase none{125, 0};
    SetTimebaseForTesting(&none);
    EXPECT_EQ(MachTicksToNanoseconds(1000), 0u);
    SetTimebaseForTesting(nullptr);
    EXPECT_EQ(MachTicksToNanoseconds(7), 7u);
}
} // namespace
} // namespace Nuvra::PingTests

namespace Nuvra::PingTests
{
namespace
{
class PingQueueTest : public Testing::NetworkTest
{
};

TEST_F(PingQueueTest, TheManagerRunsQueuedPingsOneAtATimeAndReleasesWhatIsLeft)
{
    NetworkManager& manager = MakeManager();
    auto* empty = new PingTime("");
    auto* mapped = new PingTime("::ffff:10.0.0.1");
    LogCapture log;
    manager.QueuePing(empty);
    manager.QueuePing(mapped);
    EXPECT_EQ(manager.GetQueuedPingCount(), 2u);
    // One update starts the oldest; the next starts only once it finished.
    ASSERT_TRUE(PumpUntil([&] {
        return CountLogged(log, "No IP present in PingTime structure.") == 1 &&
               CountLogged(log, "Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.") == 1;
    }));
    EXPECT_EQ(manager.GetQueuedPingCount(), 0u);
    empty->Release();
    mapped->Release();

    // Requests still queued when the manager goes are released once each
    // (the address sanitizer build sees a leak or a second free).
    auto* left = new PingTime("");
    manager.QueuePing(left);
    manager.QueuePing(left);
    left->Release();
}
} // namespace
} // namespace Nuvra::PingTests
