#pragma once
// DebugLinkConnection: the one TCP connection to the developer tool. The
// main thread writes values in the link's fixed big-endian encoding (int
// and float 4 bytes, bool 1 byte, text as an int byte count and its UTF-8
// bytes); a reader thread consumes what the tool sends, watching for the
// message marker, until the tool disconnects or Close is called.
//
//   DebugLinkConnection* link = DebugLinkConnection::Create(discovery->get_ToolClient());
//   if (link->SendKeepAlive()) { link->WriteMessageStart(); link->WriteString(name); link->WriteInt(7); }
//   link->Close();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace System
{
class String;
}

namespace System::Net::Sockets
{
class TcpClient;
}

namespace Game
{
class DebugLinkConnection : public System::Object
{
    VORPEX_CLASS(DebugLinkConnection, System::Object)
public:
    static constexpr const char* kMarker = "NUVRA_LINK_EVENT";
    // The longest text a decoder accepts: counts are outside input and are
    // checked before anything is allocated from them.
    static constexpr int32_t kMaxStringBytes = 64 * 1024;

    // Takes the client and starts the reader thread (none for a null client:
    // every write then fails).
    static DebugLinkConnection* Create(std::shared_ptr<System::Net::Sockets::TcpClient> client);
    void Finalize();

    // Closes the client and joins the reader; a second call does nothing.
    void Close();
    // The int 0; false (with a debug line) when the write fails.
    bool SendKeepAlive();
    bool WriteInt(int32_t value);
    bool WriteFloat(float value);
    bool WriteBool(bool value);
    // The UTF-8 byte count, then the bytes; a null text is written empty.
    bool WriteString(System::String* text);
    bool WriteMessageStart();
    // Does nothing (kept for callers of the link's full surface).
    void Flush() {}

    static std::array<uint8_t, 4> EncodeInt(int32_t value);
    static std::array<uint8_t, 4> EncodeFloat(float value);
    static uint8_t EncodeBool(bool value) { return value ? 1 : 0; }
    // The decoders read from the stream until the value is complete; the
    // end of the stream first, a negative or oversized byte count: none.
    static std::optional<int32_t> ReadInt(System::Net::Sockets::TcpClient& stream);
    static std::optional<float> ReadFloat(System::Net::Sockets::TcpClient& stream);
    static std::optional<bool> ReadBool(System::Net::Sockets::TcpClient& stream);
    static std::optional<std::string> ReadString(System::Net::Sockets::TcpClient& stream);

    // Complete markers the reader has seen so far (the tool's echo of a
    // message start).
    int32_t GetMarkerMatches() const;
    // Whether the reader thread has ended (the tool disconnected, or Close).
    bool HasReaderEnded() const;

    // The reader's marker matching over a byte sequence (the thread's loop
    // body, also what the fuzz target drives); answers complete matches.
    struct MarkerMatcher
    {
        size_t position = 0;
        int32_t Feed(const uint8_t* bytes, size_t count);
    };

    struct Native;

private:
    bool WriteBytes(const void* bytes, size_t count);
    Native* m_Native;
};
} // namespace Game
