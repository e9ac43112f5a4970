// Fuzz target: what the debug link reads from the network. The same bytes
// go to the listener's reading of a datagram, to the reader's marker
// matching (whole and in pieces) and, through a connected socket pair, to
// the value decoders. Nothing may crash, read past the bytes or allocate
// from a byte count the bytes claim; a datagram that names a tool must name
// its own sender, and the marker count must not depend on how the bytes
// were split.

#include "Game/World/DebugLink/DebugLinkConnection.h"
#include "Game/World/DebugLink/DebugLinkDiscovery.h"
#include "Platform/Vorpex/Sockets.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace
{
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void ReadDatagram(const uint8_t* data, size_t size)
{
    using Game::DebugLinkDiscovery;
    const std::string datagram(reinterpret_cast<const char*>(data), size);
    const std::string source = "127.0.0.1";
    std::string prefix;
    std::string address;
    const DebugLinkDiscovery::DatagramKind kind = DebugLinkDiscovery::ReadDatagram(datagram, source, prefix, address);
    if (kind == DebugLinkDiscovery::DatagramKind::kTool && address != source)
        Fail("a datagram naming another host was taken as a tool");
    if (address.size() > 99)
        Fail("an address longer than two digits can announce");
}

void MatchMarkers(const uint8_t* data, size_t size)
{
    Game::DebugLinkConnection::MarkerMatcher whole;
    const int32_t once = whole.Feed(data, size);
    Game::DebugLinkConnection::MarkerMatcher pieces;
    const size_t step = size > 0 ? 1 + data[0] % 7 : 1;
    int32_t split = 0;
    for (size_t at = 0; at < size; at += step)
        split += pieces.Feed(data + at, std::min(step, size - at));
    if (once != split)
        Fail("the marker count depends on how the bytes arrived");
    if (static_cast<size_t>(once) * std::strlen(Game::DebugLinkConnection::kMarker) > size)
        Fail("more markers than the bytes can hold");
}

void Decode(const uint8_t* data, size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        Fail("no socket pair");
    // The runs' inputs are at most 16 KiB, well inside the pair's
    // buffer, so the whole input is written before the decoders read.
    size_t written = 0;
    while (written < size)
    {
        const ssize_t sent = ::send(pair[0], data + written, size - written, MSG_NOSIGNAL);
        if (sent <= 0)
            Fail("the socket pair took less than the input");
        written += static_cast<size_t>(sent);
    }
    ::shutdown(pair[0], SHUT_WR);
    std::unique_ptr<System::Net::Sockets::TcpClient> stream = System::Net::Sockets::TcpClient::Adopt(pair[1]);
    // The link's values in the order a record holds them, until the bytes end.
    for (;;)
    {
        std::optional<std::string> text = Game::DebugLinkConnection::ReadString(*stream);
        if (!text)
            break;
        if (text->size() > static_cast<size_t>(Game::DebugLinkConnection::kMaxStringBytes))
            Fail("a text over the limit was read");
        if (!Game::DebugLinkConnection::ReadInt(*stream) || !Game::DebugLinkConnection::ReadFloat(*stream) ||
            !Game::DebugLinkConnection::ReadBool(*stream))
            break;
    }
    stream.reset();
    ::close(pair[0]);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Only the program's name: the rest are the fuzzer's options.
    Nuvra::RuntimeInitialize(*argc > 0 ? 1 : 0, *argv);
    Game::Testing::StartGameLibraryRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Nuvra::ConsoleCapture s_Quiet;
    ReadDatagram(data, size);
    MatchMarkers(data, size);
    Decode(data, size);
    return 0;
}
