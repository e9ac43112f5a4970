/*
 * Carries IPv4 datagrams and byte streams over sockets whose waits another thread can end. Each
 * client owns a stop signal backed by an eventfd, and the shared wait polls that descriptor next
 * to the socket, so raising the signal wakes a blocked reader. A raised signal is never lowered,
 * which makes closing final for a client. Failures come back as return values, in several places
 * with a text built from errno, so that text has to be made before another system call can change
 * errno.
 */
#include "Platform/Vorpex/Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace System::Net::Sockets
{
namespace
{
std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool ParseAddress(const std::string& address, uint16_t port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof(out));
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

// Waits until the descriptor is ready for the events or the stop signal is
// raised; 1 ready, 0 stopped or timed out, -1 error. timeoutMs < 0: no limit.
int WaitReady(int descriptor, short events, const StopSignal& stop, const StopSignal* cancel, int timeoutMs)
{
    for (;;)
    {
        // The third entry is counted only when a cancel signal is given. poll skips entries with a
        // negative descriptor.
        pollfd fds[3] = {{descriptor, events, 0}, {stop.GetDescriptor(), POLLIN, 0}, {-1, POLLIN, 0}};
        nfds_t count = 2;
        if (cancel != nullptr)
        {
            fds[2].fd = cancel->GetDescriptor();
            count = 3;
        }
        const int ready = ::poll(fds, count, timeoutMs);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // Stop and cancel are tested before the socket, so they win when data is ready at the same
        // moment. Anything else counts as ready, including POLLERR or POLLHUP on the socket: the
        // caller's next call on it then reports the error.
        if (ready == 0 || fds[1].revents != 0 || (count == 3 && fds[2].revents != 0))
            return 0;
        return 1;
    }
}
} // namespace

StopSignal::StopSignal() : m_Descriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
}

void StopSignal::Raise()
{
    // The flag is set before the write, so a waiter woken through the descriptor already finds
    // IsRaised true. Nothing here reads the counter back, so the descriptor stays readable and
    // later polls on it return at once.
    m_Raised.store(true, std::memory_order_release);
    if (m_Descriptor >= 0)
    {
        const uint64_t one = 1;
        // A full counter cannot happen (one write per raise at most matters);
        // the flag above is what waiters trust.
        [[maybe_unused]] const ssize_t written = ::write(m_Descriptor, &one, sizeof(one));
    }
}

bool StopSignal::WaitFor(int milliseconds) const
{
    if (IsRaised())
        return true;
    pollfd fd = {m_Descriptor, POLLIN, 0};
    while (::poll(&fd, 1, milliseconds) < 0 && errno == EINTR)
    {
    }
    // The answer comes from the flag, not from poll's result, so a raise that lands just as the
    // time runs out still counts.
    return IsRaised();
}

// --- UdpClient ------------------------------------------------------------------

bool UdpClient::Bind(uint16_t port, bool broadcast)
{
    // A client binds once; its stop signal, once raised, stays raised.
    if (m_Socket >= 0 || m_Stop.IsRaised())
    {
        m_LastError = "already bound or closed";
        return false;
    }
    m_Socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0)
    {
        m_LastError = ErrnoText("socket");
        return false;
    }
    const int on = 1;
    ::setsockopt(m_Socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (broadcast && ::setsockopt(m_Socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0)
    {
        m_LastError = ErrnoText("broadcast");
        // Close raises the stop signal, so after a failure here or in bind this client refuses
        // another Bind. A failed socket call above leaves the signal down, and Bind may be tried
        // again.
        Close();
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
    {
        m_LastError = ErrnoText("bind");
        Close();
        return false;
    }
    return true;
}

uint16_t UdpClient::GetLocalPort() const
{
    // After a Bind to port 0 this is how the port chosen by the kernel is learned. 0 means that
    // there is no socket or the query failed.
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    if (m_Socket < 0 || ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool UdpClient::Send(const void* data, size_t size, const std::string& address, uint16_t port)
{
    sockaddr_in target;
    if (m_Socket < 0 || !ParseAddress(address, port, target))
        return false;
    return ::sendto(m_Socket, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target), sizeof(target)) ==
           static_cast<ssize_t>(size);
}

bool UdpClient::Receive(std::string& data, std::string& sourceAddress)
{
    // The largest datagram IPv4 carries; the buffer is fixed, never sized
    // from what arrives.
    static constexpr size_t kMaxDatagram = 65507;
    if (m_Socket < 0 || WaitReady(m_Socket, POLLIN, m_Stop, nullptr, -1) != 1)
        return false;
    std::string buffer(kMaxDatagram, '\0');
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    const ssize_t received =
        ::recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    // Only a negative count is a failure. A count of 0 is an empty datagram, which is delivered as
    // empty data with its sender's address.
    if (received < 0)
        return false;
    buffer.resize(static_cast<size_t>(received));
    data = std::move(buffer);
    char text[INET_ADDRSTRLEN] = {};
    sourceAddress = ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text)) != nullptr ? text : "";
    return true;
}

void UdpClient::Close()
{
    // Closing a descriptor does not reliably wake a poll already waiting on it; the raised signal
    // does, and Receive then returns false.
    m_Stop.Raise();
    if (m_Socket >= 0)
    {
        ::close(m_Socket);
        m_Socket = -1;
    }
}

// --- TcpClient ------------------------------------------------------------------

TcpClient::~TcpClient()
{
    // Close only shuts the connection down and returns early on a repeat call, so the descriptor
    // itself is released here.
    Close();
    if (m_Socket >= 0)
        ::close(m_Socket);
}

std::unique_ptr<TcpClient> TcpClient::Connect(const std::string& address, uint16_t port, int timeoutMs,
                                              const StopSignal* cancel, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error != nullptr)
            *error = std::move(reason);
        return std::unique_ptr<TcpClient>();
    };
    sockaddr_in target;
    if (!ParseAddress(address, port, target))
        return fail("not an IPv4 address: " + address);
    // Non-blocking, so that connect returns at once with EINPROGRESS and the wait below can be
    // limited by timeoutMs and ended by cancel.
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return fail(ErrnoText("socket"));
    // The client owns the descriptor from here on, so each failing return below also closes it.
    std::unique_ptr<TcpClient> client(new TcpClient(descriptor));
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0)
    {
        if (errno != EINPROGRESS)
            return fail(ErrnoText("connect"));
        if (WaitReady(descriptor, POLLOUT, client->m_Stop, cancel, timeoutMs) != 1)
            return fail("connect: no answer in time or cancelled");
        // A socket turns writable when the attempt ends, whether it succeeded or not. SO_ERROR
        // tells which: 0 is connected, while ECONNREFUSED, for example, becomes the error text
        // through errno.
        int result = 0;
        socklen_t size = sizeof(result);
        ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &result, &size);
        if (result != 0)
        {
            errno = result;
            return fail(ErrnoText("connect"));
        }
    }
    // Blocking from here on: reads wait through poll, writes complete.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return client;
}

std::unique_ptr<TcpClient> TcpClient::Adopt(int descriptor)
{
    // The client takes over the descriptor and closes it when destroyed. Its blocking mode is left
    // as it came, and Write counts on a blocking one: EAGAIN would end the write as an error.
    if (descriptor < 0)
        return nullptr;
    return std::unique_ptr<TcpClient>(new TcpClient(descriptor));
}

bool TcpClient::Write(const void* data, size_t size)
{
    if (m_Stop.IsRaised())
    {
        m_LastError = "closed";
        return false;
    }
    // A peer that has gone away may still accept the first bytes into the
    // kernel's buffer; asking first makes a write to a quit tool fail at
    // once instead of one write later.
    pollfd state = {m_Socket, POLLRDHUP, 0};
    // A timeout of 0 only looks and never waits. POLLRDHUP is also set when the peer has shut down
    // just its sending side, so that counts as closed too.
    if (::poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
    {
        m_LastError = "the peer closed the connection";
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // send may take only part of the data: of 10 bytes it may accept 4, and the next round
        // sends the other 6. After a failure the peer may therefore hold a part of them.
        // MSG_NOSIGNAL turns a broken connection into an error return instead of SIGPIPE.
        const ssize_t written = ::send(m_Socket, bytes, size, MSG_NOSIGNAL);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            m_LastError = ErrnoText("send");
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int TcpClient::Read(void* buffer, size_t size)
{
    const int ready = WaitReady(m_Socket, POLLIN, m_Stop, nullptr, -1);
    // A result of 0 stands for a stop here and for the peer's end of stream below; the caller sees
    // no difference.
    if (ready <= 0)
        return ready;
    for (;;)
    {
        const ssize_t received = ::recv(m_Socket, buffer, size, 0);
        if (received < 0 && errno == EINTR)
            continue;
        return received < 0 ? -1 : static_cast<int>(received);
    }
}

void TcpClient::Close()
{
    if (m_Stop.IsRaised())
        return;
    m_Stop.Raise();
    // Ends a send blocked in Write, which does not watch the stop signal. The descriptor stays
    // open until the destructor, so its number cannot be reused while another thread is still
    // inside a call on it.
    if (m_Socket >= 0)
        ::shutdown(m_Socket, SHUT_RDWR);
}
} // namespace System::Net::Sockets
