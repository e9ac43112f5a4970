// The interface address list and the local address over a fixed interface
// list, so that the slot and loopback rules hold on any machine.
#include "Runtime/Network/Linux/LocalAddresses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::LocalAddressesTests
{
namespace
{
// Only the name and address are set; up, ipv4 and hasAddress keep their defaults, with which an
// entry gets listed, so a test switches off just the one it is about. inet_pton stores the address
// in network byte order.
InterfaceEntry Up(const char* dotted, const char* name = "eth")
{
    InterfaceEntry entry;
    entry.name = name;
    inet_pton(AF_INET, dotted, &entry.address);
    return entry;
}

class LocalAddresses : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The source and the probe address are set through free functions and outlive the test
        // object, so a leftover would change the next test's answers.
        SetInterfaceSource(nullptr);
        SetLocalIPProbeAddress("");
    }
    void Serve(std::vector<InterfaceEntry> entries)
    {
        // Captured by value, because the source is called after Serve has returned and its
        // parameter is gone.
        SetInterfaceSource([entries](std::vector<InterfaceEntry>& out) {
            out = entries;
            return true;
        });
    }
    std::vector<std::string> Addresses()
    {
        char slots[kInterfaceAddressBufferSize];
        // Filled with a nonzero byte, so the check below fails for any byte behind the used slots
        // that the call leaves unwritten.
        std::memset(slots, 'x', sizeof(slots));
        const int count = GetInterfaceAddresses(slots);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i)
            texts.emplace_back(slots + i * kInterfaceAddressSlotSize);
        // Every slot after the used ones is zero.
        for (int i = count * kInterfaceAddressSlotSize; i < kInterfaceAddressBufferSize; ++i)
            EXPECT_EQ(slots[i], '\0') << "byte " << i;
        return texts;
    }
};

TEST_F(LocalAddresses, TheListSkipsLoopbackDownAndNonIPv4Interfaces)
{
    // Each of these three breaks a single condition and has its own address, so a wrong listing
    // shows which rule failed.
    InterfaceEntry down = Up("10.0.0.9");
    down.up = false;
    InterfaceEntry v6 = Up("10.0.0.8");
    v6.ipv4 = false;
    InterfaceEntry bare = Up("10.0.0.7");
    bare.hasAddress = false;
    Serve({Up("127.0.0.1", "lo"), down, v6, bare, Up("192.168.1.4"), Up("127.0.0.1", "lo2"), Up("10.1.2.3")});
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"192.168.1.4", "10.1.2.3"}))
        << "127.0.0.1 is not counted and its slot goes to the next address";

    Serve({Up("127.0.0.1", "lo")});
    EXPECT_TRUE(Addresses().empty());
}

TEST_F(LocalAddresses, AtMostTenAddressesAreListed)
{
    std::vector<InterfaceEntry> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.push_back(Up(("10.0.0." + std::to_string(i)).c_str()));
    Serve(eleven);
    const std::vector<std::string> ten = Addresses();
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.front(), "10.0.0.1");
    EXPECT_EQ(ten.back(), "10.0.0.10");
    // The longest dotted text fills its slot with its zero byte.
    Serve({Up("255.255.255.255")});
    // 15 characters and the zero byte, 16 bytes in all.
    EXPECT_EQ(Addresses(), (std::vector<std::string>{"255.255.255.255"}));
}

TEST_F(LocalAddresses, TheLocalAddressWithoutAProbeIsTheFirstInterfaceAddress)
{
    Serve({Up("127.0.0.1", "lo"), Up("172.16.0.5"), Up("172.16.0.6")});
    EXPECT_EQ(GetLocalIP(), "172.16.0.5");
    Serve({Up("127.0.0.1", "lo")});
    EXPECT_EQ(GetLocalIP(), "0.0.0.0");
    // A listing that fails answers no addresses.
    SetInterfaceSource([](std::vector<InterfaceEntry>&) { return false; });
    EXPECT_EQ(GetLocalIP(), "0.0.0.0");
}

TEST_F(LocalAddresses, AProbeOnTheLoopbackAnswersTheRoutedAddress)
{
    // The connect of a datagram socket sends nothing; routing towards the
    // loopback chooses the loopback.
    Serve({Up("172.16.0.5")});
    // The one served interface has another address, so the expected answer can only come from the
    // probe.
    SetLocalIPProbeAddress("127.0.0.1");
    EXPECT_EQ(GetLocalIP(), "127.0.0.1");
}

TEST_F(LocalAddresses, ResolvingADefaultAddressLeavesASetOneAlone)
{
    Net::SystemAddress set{0x0100007F, 23466, 0};
    ResolveDefaultAddress(set, "", "unused");
    EXPECT_EQ(set.binaryAddress, 0x0100007Fu);

    Net::SystemAddress unresolved{0, 23466, 0};
    LogCapture log;
    ResolveDefaultAddress(unresolved, "", "Cannot resolve");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Cannot resolve");
    EXPECT_EQ(unresolved.binaryAddress, 0u);

    // The failed attempt left the address at 0, so it still counts as unresolved; this one fills
    // in the address and keeps port 23466.
    ResolveDefaultAddress(unresolved, "localhost", "Cannot resolve");
    EXPECT_EQ(unresolved.ToString(), "127.0.0.1:23466");
}
} // namespace
} // namespace Nuvra::LocalAddressesTests
