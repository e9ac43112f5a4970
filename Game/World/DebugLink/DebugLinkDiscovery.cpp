/*
 * Finds a developer tool on the network with two threads over one UDP socket. BroadcastLoop keeps
 * announcing the game while ListenLoop checks incoming datagrams with ReadDatagram, connects to
 * the tool over TCP and publishes the client through toolFound, which also ends the announcing.
 * The constructor binds the socket, Start launches the threads, and Stop or Finalize ends them
 * through Shutdown. The threads never log directly: they queue lines, which appear when FlushLog
 * is called.
 */
#include "Game/World/DebugLink/DebugLinkDiscovery.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/Sockets.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Game
{
using System::Net::Sockets::StopSignal;
using System::Net::Sockets::TcpClient;
using System::Net::Sockets::UdpClient;

// One instance for the process, returned by reference: a change made through it reaches
// discoveries constructed afterwards.
DebugLinkSettings& GetDebugLinkSettings()
{
    static DebugLinkSettings settings;
    return settings;
}

struct DebugLinkDiscovery::Native
{
    // Decides in FlushLog whether a line is logged as a warning or as plain text.
    enum class LineKind
    {
        kPlain,
        kWarning,
    };

    UdpClient udpClient;
    // Wakes the announcement sleep and a connect in progress.
    StopSignal stop;
    std::thread broadcastThread;
    std::thread listenThread;
    // Written once by the listen thread before toolFound is set with
    // release ordering; read only after an acquire load of toolFound sees
    // true, so the client is complete when another thread reads it.
    std::shared_ptr<TcpClient> toolClient;
    std::atomic<bool> toolFound{false};
    bool started = false;
    // The settings as they were when the discovery was made: a test that
    // changes them later does not change a running discovery.
    DebugLinkSettings settings = GetDebugLinkSettings();

    std::mutex logMutex; // guards pendingLog only; never held while logging
    std::vector<std::pair<LineKind, std::string>> pendingLog;

    // Both threads call this, hence the lock. It stores a std::string, so managed strings are
    // created only by the thread that calls FlushLog.
    void Queue(LineKind kind, std::string line)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        pendingLog.emplace_back(kind, std::move(line));
    }

    void BroadcastLoop();
    void ListenLoop();
    void Shutdown()
    {
        // The order matters. Raise wakes the announcement wait and a pending connect, Interrupt
        // ends a blocked Receive, and only then can the joins finish. The socket is closed last
        // because both threads use it until they end. The joinable tests cover a discovery that
        // was never started and a second Shutdown from Finalize after Stop.
        stop.Raise();
        udpClient.Interrupt();
        if (broadcastThread.joinable())
            broadcastThread.join();
        if (listenThread.joinable())
            listenThread.join();
        udpClient.Close();
    }
};

void DebugLinkDiscovery::Native::BroadcastLoop()
{
    static constexpr int kAnnounceIntervalMs = 500;
    while (!toolFound.load(std::memory_order_acquire) && !stop.IsRaised())
    {
        std::string warning;
        // Looked up on each round, so an address that changes while searching shows in the next
        // announcement.
        const std::string address = GetLocalAddress(&warning);
        if (!warning.empty())
            Queue(LineKind::kWarning, warning);
        const std::string message = MakeAnnouncement(address);
        Queue(LineKind::kPlain, "Debug link: announcing " + message);
        // UDP does not promise delivery; a lost announcement is made good by the next round, half
        // a second later.
        udpClient.Send(message.data(), message.size(), settings.broadcastAddress, settings.announcePort);
        // True means stop was raised during the wait, so Shutdown does not have to sit out the
        // interval.
        if (stop.WaitFor(kAnnounceIntervalMs))
            break;
    }
}

// Checks the layout in order: the tool prefix, two decimal digits for the address length, then the
// address. The outputs are filled as far as the checks got: prefix is untouched for kTooShort, and
// address is set only for kNotSender and kTool. ListenLoop relies on this when it logs them.
DebugLinkDiscovery::DatagramKind DebugLinkDiscovery::ReadDatagram(const std::string& data, const std::string& source,
                                                                 std::string& prefix, std::string& address)
{
    const std::string toolPrefix = kToolPrefix;
    const size_t prefixSize = toolPrefix.size();
    // Every length is checked against what arrived before it is used: a
    // datagram is outside input of any size.
    if (data.size() < prefixSize)
        return DatagramKind::kTooShort;
    prefix = data.substr(0, prefixSize);
    if (prefix != toolPrefix)
        return DatagramKind::kOtherPrefix;
    if (data.size() < prefixSize + 2 || !std::isdigit(static_cast<unsigned char>(data[prefixSize])) ||
        !std::isdigit(static_cast<unsigned char>(data[prefixSize + 1])))
        return DatagramKind::kNoLength;
    // Both characters are known to be digits here, so the length lies between 0 and 99. The digits
    // 1 and 2 give 1 * 10 + 2 = 12, and the datagram must then hold at least 12 bytes after them;
    // bytes beyond the address are ignored.
    const size_t length = static_cast<size_t>((data[prefixSize] - '0') * 10 + (data[prefixSize + 1] - '0'));
    if (data.size() < prefixSize + 2 + length)
        return DatagramKind::kShorterThanAddress;
    address = data.substr(prefixSize + 2, length);
    // A tool answers from its own address; an announcement naming any
    // other host would let one datagram aim the game's connection at it.
    if (address != source)
        return DatagramKind::kNotSender;
    return DatagramKind::kTool;
}

void DebugLinkDiscovery::Native::ListenLoop()
{
    std::string data;
    std::string source;
    // Blocks until a datagram arrives. Receive answers false once Shutdown interrupts the socket,
    // and that ends the thread.
    while (udpClient.Receive(data, source))
    {
        Queue(LineKind::kPlain, "Debug link: datagram from " + source);
        std::string prefix;
        std::string address;
        const DatagramKind kind = ReadDatagram(data, source, prefix, address);
        // Handled before the prefix is logged, because ReadDatagram has not filled it in this
        // case.
        if (kind == DatagramKind::kTooShort)
        {
            Queue(LineKind::kPlain, "Debug link: datagram too short for an announcement, dropped");
            continue;
        }
        Queue(LineKind::kPlain, "Debug link: announcement prefix " + prefix);
        // Dropped without a line of its own; the prefix just queued already shows what arrived.
        if (kind == DatagramKind::kOtherPrefix)
            continue;
        if (kind == DatagramKind::kNoLength)
        {
            Queue(LineKind::kPlain, "Debug link: tool announcement without its address length, dropped");
            continue;
        }
        if (kind == DatagramKind::kShorterThanAddress)
        {
            Queue(LineKind::kPlain, "Debug link: tool announcement shorter than its address, dropped");
            continue;
        }
        // From here on the address is filled in, for a sender mismatch too, so both can be logged.
        Queue(LineKind::kPlain, "Debug link: tool address " + address);
        if (kind == DatagramKind::kNotSender)
        {
            Queue(LineKind::kWarning,
                  "Debug link: announced address " + address + " is not the sender " + source + ", ignored");
            continue;
        }
        if (toolFound.load(std::memory_order_acquire))
            continue;
        std::string error;
        // Passing stop lets Shutdown break off the attempt, so joining this thread need not wait
        // for the whole connect timeout.
        std::unique_ptr<TcpClient> client =
            TcpClient::Connect(address, settings.toolPort, settings.connectTimeoutMs, &stop, &error);
        if (!client)
        {
            Queue(LineKind::kWarning, "Debug link: could not connect to the tool at " + address + ": " + error);
            return;
        }
        // Ownership becomes shared because get_ToolClient hands out copies, and a connection made
        // from one can outlive this discovery.
        toolClient = std::move(client);
        // Must follow the assignment above: the release store is what makes the client visible to
        // other threads. BroadcastLoop sees the flag after its current wait, up to 500 ms later.
        toolFound.store(true, std::memory_order_release);
        return;
    }
}

void DebugLinkDiscovery::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_Native = new Native();
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Debug link: looking for a developer tool"));
    // A failed bind is only logged; the object still exists, and Start then does nothing because
    // the socket is not open. Direct logging is fine here, as no worker thread has been started
    // yet.
    if (!m_Native->udpClient.Bind(m_Native->settings.announcePort, true))
    {
        const std::string line = "Debug link: could not open the announcement port " +
                                 std::to_string(m_Native->settings.announcePort) + ": " +
                                 m_Native->udpClient.GetLastError();
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line.c_str()));
    }
}

void DebugLinkDiscovery::Finalize()
{
    if (m_Native == nullptr)
        return;
    // The threads hold a raw pointer to Native, so they must be joined before it is deleted. Lines
    // still queued are dropped with it; Stop is the call that prints them.
    m_Native->Shutdown();
    delete m_Native;
    m_Native = nullptr;
}

void DebugLinkDiscovery::Start()
{
    if (m_Native == nullptr || m_Native->started || !m_Native->udpClient.IsOpen())
        return;
    // Never reset, so a discovery runs once; searching again after Stop takes a new object.
    m_Native->started = true;
    Native* native = m_Native;
    native->broadcastThread = std::thread([native] { native->BroadcastLoop(); });
    native->listenThread = std::thread([native] { native->ListenLoop(); });
}

void DebugLinkDiscovery::Stop()
{
    if (m_Native == nullptr)
        return;
    // Flushing after the joins catches the threads' last lines, since nothing can be queued any
    // more. Native stays, so a client that was found can still be fetched after Stop.
    m_Native->Shutdown();
    FlushLog();
}

std::shared_ptr<TcpClient> DebugLinkDiscovery::get_ToolClient() const
{
    // The acquire load pairs with the release store in ListenLoop; toolClient must not be read
    // before it has shown true.
    if (m_Native == nullptr || !m_Native->toolFound.load(std::memory_order_acquire))
        return nullptr;
    return m_Native->toolClient;
}

bool DebugLinkDiscovery::IsListening() const
{
    // Tells whether the socket is open, not whether the threads run: it is already true between a
    // successful bind and Start.
    return m_Native != nullptr && m_Native->udpClient.IsOpen();
}

void DebugLinkDiscovery::FlushLog()
{
    if (m_Native == nullptr)
        return;
    std::vector<std::pair<Native::LineKind, std::string>> lines;
    {
        std::lock_guard<std::mutex> lock(m_Native->logMutex);
        // Swapping empties the queue in one short step, and the logging below runs without the
        // lock, so the worker threads are not held up by it. Lines keep the order in which they
        // were queued.
        lines.swap(m_Native->pendingLog);
    }
    for (const auto& [kind, line] : lines)
    {
        System::String* text = Nuvra::Vorpex::NewString(line.c_str(), line.size());
        if (kind == Native::LineKind::kWarning)
            NuvraEngine::Debug::LogWarning(text);
        else
            NuvraEngine::Debug::Log(text);
    }
}

// Asks the resolver for the host's own name and takes the first IPv4 result. A failed lookup, or a
// host with only IPv6 addresses, gives kFallbackAddress.
std::string DebugLinkDiscovery::GetLocalAddress(std::string* warning)
{
    char hostName[256] = {};
    // One byte less than the buffer is offered, so the zero-filled array stays terminated even if
    // a long name is cut off.
    if (::gethostname(hostName, sizeof(hostName) - 1) != 0)
        return kFallbackAddress;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may list the same address once per type, which would
    // inflate the count below.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(hostName, nullptr, &hints, &list) != 0 || list == nullptr)
        return kFallbackAddress;
    int count = 0;
    std::string first;
    for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next)
    {
        // Counts entries of both families, so one IPv4 and one IPv6 address make 2 and produce the
        // warning. The loop therefore goes on after the first IPv4 address is found.
        ++count;
        if (first.empty() && entry->ai_family == AF_INET)
        {
            char text[INET_ADDRSTRLEN] = {};
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr)
                first = text;
        }
    }
    ::freeaddrinfo(list);
    if (count > 1 && warning != nullptr)
        *warning = "Debug link: the host has " + std::to_string(count) + " addresses, announcing the first IPv4 one";
    return first.empty() ? std::string(kFallbackAddress) : first;
}

std::string DebugLinkDiscovery::MakeAnnouncement(const std::string& address)
{
    char digits[8];
    // Same layout as ReadDatagram expects, but with the game's prefix. The length is padded to two
    // digits: a 9-character address is preceded by 09. IPv4 text has at most 15 characters, so it
    // fits.
    std::snprintf(digits, sizeof(digits), "%02zu", address.size() % 100);
    return std::string(kGamePrefix) + digits + address;
}

// Copies count bytes from start into a new array. The empty case is answered first, so a count of
// zero or less gives an empty array even for a null source or a start out of range.
System::ArrayOf<uint8_t>* DebugLinkDiscovery::CopyBytes(System::ArrayOf<uint8_t>* source, int32_t start, int32_t count)
{
    if (count <= 0)
        return Nuvra::Vorpex::NewArray<uint8_t>(0);
    if (source == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object");
    // Added in 64 bits, because start near the int32 limit plus count would overflow. With 10
    // bytes and start 8, a count of 2 passes and a count of 3 raises.
    if (start < 0 || static_cast<int64_t>(start) + count > source->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    System::ArrayOf<uint8_t>* copy = Nuvra::Vorpex::NewArray<uint8_t>(count);
    std::memcpy(copy->GetData(), source->GetData() + start, static_cast<size_t>(count));
    return copy;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DebugLinkDiscovery, "Game", "DebugLinkDiscovery", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Stop)
VORPEX_END_CLASS()
