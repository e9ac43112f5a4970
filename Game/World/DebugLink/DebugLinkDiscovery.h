#pragma once
// DebugLinkDiscovery: finds a developer tool on the local network while the
// developer console's link switch is on. One thread announces the device's
// IPv4 address by UDP twice a second; another listens for the tool's own
// announcement and, at the first one, connects to the tool by TCP. The main
// thread polls get_ToolClient once per frame and hands the client to a
// DebugLinkConnection.
//
//   DebugLinkDiscovery* discovery = New<DebugLinkDiscovery>();
//   discovery->Start();
//   ... each frame: discovery->FlushLog(); if (auto tool = discovery->get_ToolClient()) ...
//   discovery->Stop();
//
// The threads never touch managed objects: their log lines wait in a queue
// that FlushLog (main thread) writes to the log.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <memory>
#include <string>

namespace System::Net::Sockets
{
class TcpClient;
}

namespace Game
{
// Where the link announces itself and where it reaches the tool. The
// defaults are the link's own values; tests point them at the loopback
// address and free ports so nothing leaves the machine.
struct DebugLinkSettings
{
    std::string broadcastAddress = "255.255.255.255";
    uint16_t announcePort = 11111;
    uint16_t toolPort = 11112;
    // The connect attempt to an announced tool gives up after this long.
    int connectTimeoutMs = 2000;
};
DebugLinkSettings& GetDebugLinkSettings();

class DebugLinkDiscovery : public System::Object
{
    VORPEX_CLASS(DebugLinkDiscovery, System::Object)
public:
    static constexpr const char* kGamePrefix = "NUVRA_GAME:";
    static constexpr const char* kToolPrefix = "NUVRA_TOOL:";
    static constexpr const char* kFallbackAddress = "127.0.0.1";

    // Logs, opens the UDP client on the announcement port with broadcasting.
    void ManagedConstructor() override;
    // Stops the threads and releases the sockets of a discovery nobody stopped.
    void Finalize();

    // Both threads; nothing when the UDP client could not be opened (logged)
    // or the discovery already started.
    void Start();
    // Ends both threads (waking a blocked receive or connect) and closes the
    // UDP client; the found tool client, if any, stays with its taker.
    void Stop();
    // The connected tool; empty until one was found.
    std::shared_ptr<System::Net::Sockets::TcpClient> get_ToolClient() const;
    // Writes the threads' queued log lines (main thread).
    void FlushLog();
    // Whether the UDP client is open (false before start-up or after Stop).
    bool IsListening() const;

    // The host's first IPv4 address, or the fallback; warning receives a
    // line when the host name resolves to more than one address.
    static std::string GetLocalAddress(std::string* warning);
    // The game's announcement: prefix, two decimal digits of the address
    // length, the address.
    static std::string MakeAnnouncement(const std::string& address);
    // A new array of count bytes from source[start]; count <= 0: empty;
    // a source shorter than start + count raises IndexOutOfRangeException.
    static System::ArrayOf<uint8_t>* CopyBytes(System::ArrayOf<uint8_t>* source, int32_t start, int32_t count);

    // What one received datagram is (the listener's reading of it, also
    // what the fuzz target drives): prefix is set from kOtherPrefix on,
    // address from kNotSender on; only kTool names a tool to connect to.
    enum class DatagramKind
    {
        kTooShort,
        kOtherPrefix,
        kNoLength,
        kShorterThanAddress,
        kNotSender,
        kTool,
    };
    static DatagramKind ReadDatagram(const std::string& data, const std::string& source, std::string& prefix,
                                     std::string& address);

    struct Native;

private:
    Native* m_Native;
};
} // namespace Game
