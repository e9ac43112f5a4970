/*
 * Sends one ICMP echo on a blocking socket and times the answer; separately, converts clock ticks
 * to nanoseconds. The thread entry runs the ping on a reference-counted record, stores the outcome
 * through Report and then gives up the thread's reference, while other holders can poll the same
 * record. The tick conversion shares no state with the ping: it keeps its ratio in static atomics,
 * filled on first use and refilled after a test replaces the ratio.
 */
#include "Runtime/Network/Linux/Ping.h"

#include "Platform/NetPeer/Peer.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr size_t kEchoBytes = 64;
constexpr int kReceiveBufferBytes = 61440;
constexpr uint8_t kEchoIPv4 = 8;
constexpr uint8_t kEchoIPv6 = 128;

// Reads errno, so it has to run straight after the failing call, before a close can change the
// value.
void PrintSystemError(const char* text)
{
    PrintConsole("%s: %s\n", text, std::strerror(errno));
}

// A mapped address is ten zero bytes, two 0xFF bytes and then the four IPv4 bytes, so comparing
// the first twelve is enough.
bool IsIPv4Mapped(const in6_addr& address)
{
    static const uint8_t prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return std::memcmp(address.s6_addr, prefix, sizeof(prefix)) == 0;
}

// The timebase cache: any thread may fill it; every thread computes the
// same values, so the relaxed stores can race harmlessly.
std::atomic<bool> s_TimebaseRead{false};
std::atomic<uint32_t> s_Numerator{1};
std::atomic<uint32_t> s_Denominator{1};
Timebase s_TestTimebase;
std::atomic<bool> s_UseTestTimebase{false};

// One ping, reported into the record; the early failures leave done at 0.
void RunPing(PingTime& ping)
{
    // Clears the result of an earlier run, so a reused record does not show an old time as the new
    // one.
    ping.Report(-1, false);
    const std::string address = ping.GetAddress();
    if (address.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        return;
    }
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    addrinfo* results = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &results) != 0 || results == nullptr)
    {
        ErrorString("Incorrectly formatted IP address.");
        return;
    }
    // The list goes whatever happens below.
    struct Releaser
    {
        addrinfo* list;
        ~Releaser() { freeaddrinfo(list); }
    } releaser{results};
    // Only the first lookup result is tried; its family decides the socket, the protocol and the
    // packet layout.
    const bool ipv6 = results->ai_family == AF_INET6;
    if (ipv6 && IsIPv4Mapped(reinterpret_cast<const sockaddr_in6*>(results->ai_addr)->sin6_addr))
    {
        ErrorString("Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.");
        return;
    }
    // On Linux a datagram ICMP socket can send echoes without raw-socket privileges, but the
    // process's group must lie within the system's ping group range, or opening it fails.
    const int protocol = ipv6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    const int sock = socket(results->ai_family, SOCK_DGRAM, protocol);
    if (sock < 0)
    {
        ErrorString("Cannot open socket");
        return;
    }
    const int bufferSize = kReceiveBufferBytes;
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize));
    timeval timeout{1, 0};
    if (setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        ErrorString("Ping: Error setting socket options");
        close(sock);
        return;
    }
    if (connect(sock, results->ai_addr, results->ai_addrlen) != 0)
    {
        PrintSystemError("Ping: Error during connect");
        ping.Report(-1, true);
        close(sock);
        return;
    }
    uint8_t packet[kEchoBytes];
    BuildEchoPacket(packet, ipv6);
    // Taken after the packet is built, so the measured time covers just the send and the wait for
    // the answer.
    const uint64_t sentAt = Net::GetTimeMS();
    if (send(sock, packet, sizeof(packet), 0) < static_cast<ssize_t>(sizeof(packet)))
    {
        PrintSystemError("Ping: Error sending ICMP packet");
        close(sock);
        // Done with no time: a caller waiting for the ping must not wait
        // for ever.
        ping.Report(-1, true);
        return;
    }
    uint8_t answer[kEchoBytes];
    const ssize_t received = recv(sock, answer, sizeof(answer), 0);
    // Stays -1 when recv fails or times out; that path still closes the socket and reports done,
    // so pollers stop waiting.
    int32_t time = -1;
    if (received < 0)
        PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
    else if (received == 0)
    {
        PrintConsole("Ping: Nothing to receive\n");
        close(sock);
        ping.Report(-1, true); // done, as above
        return;
    }
    else
        time = static_cast<int32_t>(Net::GetTimeMS() - sentAt);
    if (close(sock) != 0)
        PrintSystemError("Ping: Error closing socket");
    ping.Report(time, true);
}
} // namespace

// fetch_sub returns the count before the decrement, so 1 marks the last holder. The private
// destructor makes this the way a record dies, so it has to be created with new.
void PingTime::Release()
{
    // The last release sees every other holder's writes: acquire-release.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t PingTime::GetTime() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Time;
}

bool PingTime::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Done != 0;
}

// Returns a copy made under the lock, so the caller can keep using it while another thread sets a
// new address.
std::string PingTime::GetAddress() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Address;
}

void PingTime::SetAddress(const std::string& address)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Address = address;
}

// Storing both fields under one lock means a poller that sees done and then asks for the time gets
// the time of that report. Asking in the other order could pair an old time with a new done.
void PingTime::Report(int32_t time, bool done)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Time = time;
    m_Done = done ? 1 : 0;
}

void BuildEchoPacket(uint8_t (&packet)[64], bool ipv6)
{
    std::memset(packet, 'X', sizeof(packet));
    packet[0] = ipv6 ? kEchoIPv6 : kEchoIPv4;
    // The checksum field must be zero while the sum is taken.
    std::memset(packet + 1, 0, 7); // code, checksum, identifier, sequence
    if (ipv6)
        return;
    // Adds the packet as 32 big-endian 16-bit words, folds the carries back in and inverts. For
    // this packet 0x0800 + 28 * 0x5858 = 0x9B1A0, which folds to 0xB1A9 and inverts to 0x4E56,
    // stored as bytes 0x4E and 0x56.
    uint32_t sum = 0;
    for (size_t i = 0; i < sizeof(packet); i += 2)
        sum += static_cast<uint32_t>(packet[i]) << 8 | packet[i + 1];
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    const uint16_t checksum = static_cast<uint16_t>(~sum);
    packet[2] = static_cast<uint8_t>(checksum >> 8);
    packet[3] = static_cast<uint8_t>(checksum & 0xFFu);
}

void PingThreadMain(PingTime* ping)
{
    if (ping == nullptr)
        return;
    RunPing(*ping);
    // The record may be deleted here, so nothing may touch it afterwards.
    ping->Release();
}

void SetTimebaseForTesting(const Timebase* timebase)
{
    if (timebase != nullptr)
        s_TestTimebase = *timebase;
    s_UseTestTimebase.store(timebase != nullptr, std::memory_order_relaxed);
    // Cleared last, after the new ratio and its switch are in place, so the next conversion
    // reloads from them. Null leaves the old test ratio stored but unselected.
    s_TimebaseRead.store(false, std::memory_order_relaxed);
}

uint64_t MachTicksToNanoseconds(uint64_t ticks)
{
    if (!s_TimebaseRead.load(std::memory_order_relaxed))
    {
        const Timebase timebase = s_UseTestTimebase.load(std::memory_order_relaxed) ? s_TestTimebase : Timebase{};
        s_Numerator.store(timebase.numerator, std::memory_order_relaxed);
        s_Denominator.store(timebase.denominator, std::memory_order_relaxed);
        s_TimebaseRead.store(true, std::memory_order_relaxed);
    }
    const uint64_t denominator = s_Denominator.load(std::memory_order_relaxed);
    if (denominator == 0)
        return 0;
    // Multiplying before dividing keeps precision: 10 ticks at 125/3 give 1250 / 3 = 416, while
    // dividing first would give 375.
    return ticks * s_Numerator.load(std::memory_order_relaxed) / denominator;
}
} // namespace Nuvra
