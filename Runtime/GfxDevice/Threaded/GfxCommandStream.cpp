/*
 * Moves strings and bulk data through a ThreadedStreamBuffer and looks up command descriptions by
 * ID. The writer picks one of three forms for bulk data, and the reader works out the same form
 * from the size, the flags and the stream's mode, since the choice itself is not written to the
 * stream. Any change to a size, an alignment or a condition on one side therefore has to be made
 * on the other.
 */
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"

#include "Runtime/Core/Logging/LogAssert.h"


namespace Nuvra
{
namespace
{
bool IsHalfRingExceeded(const ThreadedStreamBuffer& stream, size_t size)
{
    // Only a ring streams: a growable buffer holds any payload inline, and
    // its size changes between the write and the read, so the two sides
    // would decide differently.
    return stream.GetMode() == ThreadedStreamBuffer::kModeThreaded &&
           size > static_cast<size_t>(stream.GetMaxChunkSize());
}
} // namespace

void GfxCommandWriter::WriteString(const char* text)
{
    // The terminator is counted: "abc" gives length 4 and takes 8 bytes with the length word. A
    // null text is sent as length 1 and a lone zero, so the reader gets an empty string, not null.
    const size_t length = text != nullptr ? std::strlen(text) + 1 : 1;
    WriteValue<int32_t>(static_cast<int32_t>(length));
    if (char* destination = static_cast<char*>(WriteRecord(length, 4)))
    {
        if (text != nullptr)
            std::memcpy(destination, text, length);
        else
            destination[0] = '\0';
    }
}

bool GfxCommandWriter::WouldStream(size_t size) const
{
    return !m_RecordingDisplayList && IsHalfRingExceeded(*m_Stream, size);
}

void GfxCommandWriter::WriteBufferData(const void* data, size_t size, bool byReference)
{
    if (byReference)
    {
        // Just the address goes into the stream, so the caller's memory must stay valid and
        // unchanged until the reader has finished with it.
        WriteAligned<const void*>(data);
        Submit();
        return;
    }
    if (WouldStream(size))
    {
        WriteStreamingData(data, size);
        return;
    }
    // Publish first: a large reservation may wait for room, and must never
    // wait on data the reader cannot see yet.
    Submit();
    if (size != 0)
    {
        if (void* destination = WriteRecord(size, 4))
            std::memcpy(destination, data, size);
    }
    Submit();
}

bool GfxCommandWriter::WriteStreamingData(const void* data, size_t size)
{
    return m_Stream->WriteStreamingData(data, size, kGfxStreamAlignment, kGfxStreamChunkSize);
}

void GfxCommandWriter::Submit()
{
    m_Stream->WriteSubmitData();
}

void GfxCommandReader::Load(void* destination, size_t size, size_t alignment)
{
    if (const void* source = ReadRecord(size, alignment))
        std::memcpy(destination, source, size);
}

const void* GfxCommandReader::ReadRecord(size_t size, size_t alignment)
{
    return m_Stream.GetReadDataPointer(AlignGfxStreamSize(size), alignment);
}

const char* GfxCommandReader::ReadString()
{
    const int32_t length = ReadValue<int32_t>();
    if (length <= 0)
        return nullptr;
    const char* text = static_cast<const char*>(ReadRecord(static_cast<size_t>(length), 4));
    // The last byte must be zero, which guarantees that the text ends inside its record before it
    // is used as a C string.
    if (text == nullptr || text[length - 1] != '\0')
        return nullptr;
    return text;
}

const void* GfxCommandReader::ReadBufferData(size_t size, bool byReference, bool fromDisplayList,
                                             std::vector<uint8_t>& scratch)
{
    // The flags must match what the writer used; otherwise the two sides take different branches
    // and every later command is read from the wrong position.
    if (byReference)
        return ReadAligned<const void*>();
    if (!fromDisplayList && IsHalfRingExceeded(m_Stream, size))
    {
        scratch.resize(size);
        if (!ReadStreamingData(scratch.data(), size))
            return nullptr;
        return scratch.data();
    }
    // Null here means empty, not failed, so the caller has to look at size to tell the two apart.
    if (size == 0)
        return nullptr;
    return ReadRecord(size, 4);
}

bool GfxCommandReader::ReadStreamingData(void* destination, size_t size)
{
    return m_Stream.ReadStreamingData(destination, size, kGfxStreamAlignment, kGfxStreamChunkSize);
}

const GfxCommandInfo* GetGfxCommandTable(int& count)
{
    static const GfxCommandInfo s_Table[] = {
#define NUVRA_GFX_COMMAND_INFO(name, id, publish, wait, condition) {#name, id, publish != 0, wait != 0, condition},
        NUVRA_GFX_COMMANDS(NUVRA_GFX_COMMAND_INFO)
#undef NUVRA_GFX_COMMAND_INFO
    };
    count = static_cast<int>(sizeof(s_Table) / sizeof(s_Table[0]));
    return s_Table;
}

const GfxCommandInfo* GetGfxCommandInfo(uint32_t id)
{
    // Checked before the subtraction below, which would otherwise index outside the table. IDs
    // inside the range that no command uses return null, as their slots stay zeroed.
    if (id < kGfxCommandFirst || id > kGfxCommandLast)
        return nullptr;
    static const GfxCommandInfo* s_ByID[kGfxCommandLast - kGfxCommandFirst + 1] = {};
    // Initialization of a function-local static runs once, even with several threads calling, so
    // the index is complete before anyone reads it.
    static const bool s_Filled = [] {
        int count = 0;
        const GfxCommandInfo* table = GetGfxCommandTable(count);
        for (int i = 0; i < count; ++i)
            s_ByID[table[i].m_ID - kGfxCommandFirst] = &table[i];
        return true;
    }();
    (void)s_Filled;
    return s_ByID[id - kGfxCommandFirst];
}
} // namespace Nuvra
