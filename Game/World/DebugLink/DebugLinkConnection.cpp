/*
 * Shares one TCP client between a writing side and a reader thread. Create stores the client in
 * Native and starts ReadLoop, which feeds received bytes to a MarkerMatcher and publishes its
 * results through two atomics. The Write methods encode a value and end in WriteBytes, which
 * refuses once the link is closed. Close and Finalize both go through Shutdown, which ends the
 * reader before Native can be deleted. The static decoders are separate from the reader and work
 * on whatever stream they are given.
 */
#include "Game/World/DebugLink/DebugLinkConnection.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/Sockets.h"
#include "ScriptingAPI/Debug.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

namespace Game
{
using System::Net::Sockets::TcpClient;

struct DebugLinkConnection::Native
{
    std::shared_ptr<TcpClient> client;
    std::thread readerThread;
    // Written by the reader only, read by the main thread: a counter and a
    // flag need no ordering with anything else.
    std::atomic<int32_t> matches{0};
    // Stored with release and loaded with acquire, so a thread that sees true also sees the final
    // marker count.
    std::atomic<bool> readerEnded{false};
    bool closed = false;

    void ReadLoop()
    {
        // Lives outside the loop because a marker can be split over two reads; its position
        // carries the partial match across.
        MarkerMatcher matcher;
        uint8_t buffer[256];
        for (;;)
        {
            const int read = client->Read(buffer, sizeof(buffer));
            // Zero or less covers both the end of the stream and an error, including the one
            // caused by Shutdown closing the client.
            if (read <= 0)
                break;
            matches.fetch_add(matcher.Feed(buffer, static_cast<size_t>(read)), std::memory_order_relaxed);
        }
        readerEnded.store(true, std::memory_order_release);
    }

    void Shutdown()
    {
        if (closed)
            return;
        // Closing comes before joining: the reader may be blocked in Read, and the join would then
        // wait for the tool to send something or leave.
        closed = true;
        if (client)
            client->Close();
        if (readerThread.joinable())
            readerThread.join();
    }
};

// The position counts the marker bytes matched so far and survives between calls. The marker has
// 16 bytes, so feeding NUVRA_LI answers 0 and leaves position at 8, and feeding NK_EVENT next
// answers 1.
int32_t DebugLinkConnection::MarkerMatcher::Feed(const uint8_t* bytes, size_t count)
{
    static const size_t markerSize = std::strlen(kMarker);
    int32_t complete = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // A byte that breaks the match starts over without being tried as
        // the marker's first byte.
        if (bytes[i] == static_cast<uint8_t>(kMarker[position]))
            ++position;
        else
            position = 0;
        if (position == markerSize)
        {
            ++complete;
            // Going back to 0 here also keeps the next index inside the marker text.
            position = 0;
        }
    }
    return complete;
}

DebugLinkConnection* DebugLinkConnection::Create(std::shared_ptr<TcpClient> client)
{
    DebugLinkConnection* connection = Nuvra::Vorpex::New<DebugLinkConnection>();
    connection->m_Native = new Native();
    connection->m_Native->client = std::move(client);
    if (connection->m_Native->client)
    {
        // The thread holds Native and not the managed object; Native stays valid because Finalize
        // joins the thread before deleting it.
        Native* native = connection->m_Native;
        native->readerThread = std::thread([native] { native->ReadLoop(); });
    }
    else
    {
        // No thread will ever set the flag for a null client, so HasReaderEnded must answer true
        // from the start.
        connection->m_Native->readerEnded.store(true);
    }
    return connection;
}

void DebugLinkConnection::Finalize()
{
    if (m_Native == nullptr)
        return;
    // Must come before the delete: the reader still uses Native, and destroying a joinable
    // std::thread terminates the process.
    m_Native->Shutdown();
    delete m_Native;
    m_Native = nullptr;
}

void DebugLinkConnection::Close()
{
    // Native is kept, so the marker count can still be read after closing.
    if (m_Native != nullptr)
        m_Native->Shutdown();
}

bool DebugLinkConnection::WriteBytes(const void* bytes, size_t count)
{
    return m_Native != nullptr && m_Native->client && !m_Native->closed && m_Native->client->Write(bytes, count);
}

bool DebugLinkConnection::SendKeepAlive()
{
    // On the wire this is four zero bytes, the same as an empty text.
    if (WriteInt(0))
        return true;
    std::string line = "Debug link: the keep-alive to the tool failed";
    if (m_Native != nullptr && m_Native->client && !m_Native->client->GetLastError().empty())
        line += ": " + m_Native->client->GetLastError();
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str(), line.size()));
    return false;
}

std::array<uint8_t, 4> DebugLinkConnection::EncodeInt(int32_t value)
{
    // Shifting the unsigned bits gives the highest byte first whatever the machine's byte order:
    // 258 becomes 0, 0, 1, 2 and -1 becomes four bytes of 255.
    const uint32_t bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

std::array<uint8_t, 4> DebugLinkConnection::EncodeFloat(float value)
{
    // The bit pattern is sent, not a rounded number: 1.0f is 0x3F800000 and goes out as 63, 128,
    // 0, 0.
    return EncodeInt(static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

bool DebugLinkConnection::WriteInt(int32_t value)
{
    const std::array<uint8_t, 4> bytes = EncodeInt(value);
    return WriteBytes(bytes.data(), bytes.size());
}

bool DebugLinkConnection::WriteFloat(float value)
{
    const std::array<uint8_t, 4> bytes = EncodeFloat(value);
    return WriteBytes(bytes.data(), bytes.size());
}

bool DebugLinkConnection::WriteBool(bool value)
{
    const uint8_t byte = EncodeBool(value);
    return WriteBytes(&byte, 1);
}

bool DebugLinkConnection::WriteString(System::String* text)
{
    std::string utf8;
    if (text != nullptr)
    {
        const auto converted = Nuvra::Vorpex::StringToUtf8(text);
        utf8.assign(converted.data(), converted.size());
    }
    // The count is in bytes, not characters. "Hi" goes out as 0, 0, 0, 2, 72, 105; an empty text
    // ends after its count.
    if (!WriteInt(static_cast<int32_t>(utf8.size())))
        return false;
    return utf8.empty() || WriteBytes(utf8.data(), utf8.size());
}

bool DebugLinkConnection::WriteMessageStart()
{
    // The marker travels as ordinary text, so its count of 16 precedes it and 20 bytes are sent in
    // all.
    return WriteString(Nuvra::Vorpex::NewString(kMarker));
}

namespace
{
// Reads exactly count bytes; false at the end of the stream or an error.
bool ReadExactly(TcpClient& stream, uint8_t* into, size_t count)
{
    // TCP may deliver fewer bytes than asked for, so reading goes on until the count is used up. A
    // count of 0 succeeds without touching the stream, which lets an empty text decode.
    while (count > 0)
    {
        const int read = stream.Read(into, count);
        if (read <= 0)
            return false;
        into += read;
        count -= static_cast<size_t>(read);
    }
    return true;
}
} // namespace

std::optional<int32_t> DebugLinkConnection::ReadInt(TcpClient& stream)
{
    uint8_t bytes[4];
    if (!ReadExactly(stream, bytes, sizeof(bytes)))
        return std::nullopt;
    // Each byte is widened to unsigned first, since a byte of 128 or more shifted by 24 does not
    // fit a signed int. 255, 255, 255, 254 gives -2.
    return static_cast<int32_t>((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
                                uint32_t(bytes[3]));
}

std::optional<float> DebugLinkConnection::ReadFloat(TcpClient& stream)
{
    const std::optional<int32_t> bits = ReadInt(stream);
    if (!bits)
        return std::nullopt;
    return std::bit_cast<float>(static_cast<uint32_t>(*bits));
}

std::optional<bool> DebugLinkConnection::ReadBool(TcpClient& stream)
{
    uint8_t byte = 0;
    if (!ReadExactly(stream, &byte, 1))
        return std::nullopt;
    return byte != 0;
}

std::optional<std::string> DebugLinkConnection::ReadString(TcpClient& stream)
{
    const std::optional<int32_t> count = ReadInt(stream);
    // A count of 65536 is still accepted and 65537 is not. The refused text stays unread in the
    // stream, so the caller cannot go on decoding from there.
    if (!count || *count < 0 || *count > kMaxStringBytes)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(*count), '\0');
    if (!ReadExactly(stream, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()))
        return std::nullopt;
    return bytes;
}

int32_t DebugLinkConnection::GetMarkerMatches() const
{
    return m_Native != nullptr ? m_Native->matches.load(std::memory_order_relaxed) : 0;
}

bool DebugLinkConnection::HasReaderEnded() const
{
    return m_Native == nullptr || m_Native->readerEnded.load(std::memory_order_acquire);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DebugLinkConnection, "Game", "DebugLinkConnection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(SendKeepAlive)
    VORPEX_METHOD(Flush)
VORPEX_END_CLASS()
