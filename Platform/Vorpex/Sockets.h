#pragma once
// The class library's UDP client and TCP client (with its network stream:
// here the client reads and writes itself) over POSIX sockets, IPv4 only.
// Threads are never aborted here, so every blocking call also wakes on the
// socket's own stop signal: Close() (or Interrupt()) makes a receive, read
// or connect that blocks in another thread return at once, and the owner
// then joins that thread before the descriptor is released.
//
//   System::Net::Sockets::UdpClient udp;
//   udp.Bind(11111, true);
//   std::string data, from;
//   while (udp.Receive(data, from)) ...        // false once interrupted or failed
//
//   auto tool = TcpClient::Connect("10.0.0.7", 11112, 2000, nullptr);
//   if (tool) tool->Write(bytes, count);

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace System::Net::Sockets
{
// A one-way wake-up shared by a socket's blocking calls: once raised it
// stays raised. WaitFor sleeps up to the given time or until raised.
class StopSignal
{
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void Raise();
    bool IsRaised() const { return m_Raised.load(std::memory_order_acquire); }
    // True when raised (at once or during the wait).
    bool WaitFor(int milliseconds) const;
    // The descriptor that becomes readable once raised (for poll).
    int GetDescriptor() const { return m_Descriptor; }

private:
    int m_Descriptor = -1;
    // Release on Raise so a thread that sees the flag sees what came before.
    std::atomic<bool> m_Raised{false};
};

class UdpClient
{
public:
    UdpClient() = default;
    ~UdpClient() { Close(); }
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    // Binds 0.0.0.0:port (0: any free port) with address reuse; broadcast
    // enables sending to broadcast addresses. False (with the reason in
    // GetLastError) when the socket could not be made or bound, or the client
    // was bound or closed before (a client binds once).
    bool Bind(uint16_t port, bool broadcast);
    // The bound port; 0 before Bind.
    uint16_t GetLocalPort() const;
    // One datagram to a dotted IPv4 address.
    bool Send(const void* data, size_t size, const std::string& address, uint16_t port);
    // Blocks for one datagram; its bytes and its sender's dotted address.
    // False once the client is interrupted or closed, or on an error.
    bool Receive(std::string& data, std::string& sourceAddress);
    // Wakes a Receive blocked in another thread (the descriptor stays open).
    void Interrupt() { m_Stop.Raise(); }
    // Interrupts and releases the descriptor. Only once no other thread is
    // inside Receive (join it first).
    void Close();
    bool IsOpen() const { return m_Socket >= 0; }
    const std::string& GetLastError() const { return m_LastError; }

private:
    int m_Socket = -1;
    StopSignal m_Stop;
    std::string m_LastError;
};

class TcpClient
{
public:
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Connects to a dotted IPv4 address within timeoutMs; null when the
    // address does not parse, the peer refuses, the time runs out or
    // cancel (may be null) is raised meanwhile. error receives the reason.
    static std::unique_ptr<TcpClient> Connect(const std::string& address, uint16_t port, int timeoutMs,
                                              const StopSignal* cancel, std::string* error = nullptr);
    // Adopts a connected descriptor (a listener's accepted socket in tests).
    static std::unique_ptr<TcpClient> Adopt(int descriptor);

    // Writes every byte (never raising a broken-pipe signal); false on an
    // error or once closed.
    bool Write(const void* data, size_t size);
    // Blocks for up to size bytes: the count read, 0 at the end of the
    // stream or once closed, -1 on an error.
    int Read(void* buffer, size_t size);
    // Shuts the connection down both ways and wakes a blocked Read; the
    // descriptor itself is released by the destructor (after the reader
    // thread is joined).
    void Close();
    bool IsClosed() const { return m_Stop.IsRaised(); }
    const std::string& GetLastError() const { return m_LastError; }

private:
    explicit TcpClient(int descriptor) : m_Socket(descriptor) {}
    int m_Socket = -1;
    StopSignal m_Stop;
    std::string m_LastError;
};
} // namespace System::Net::Sockets
