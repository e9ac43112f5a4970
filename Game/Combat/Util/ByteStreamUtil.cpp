#include "Game/Combat/Util/ByteStreamUtil.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Game
{
size_t ByteReader::Read(uint8_t* into, size_t count)
{
    const size_t copied = std::min(count, m_Bytes.size() - m_Position);
    if (copied > 0)
        std::memcpy(into, m_Bytes.data() + m_Position, copied);
    m_Position += copied;
    return copied;
}

namespace
{
// The next size bytes as a little-endian number; 0 at the end.
uint32_t ReadLittleEndian(ByteReader& reader, size_t size)
{
    if (ByteStreamUtil::IsAtEnd(reader))
        return 0;
    const size_t left = reader.get_Length() - reader.get_Position();
    if (left < size)
    {
        const std::string message = "Unable to read " + std::to_string(size) + " bytes: only " + std::to_string(left) +
                                    " left in the stream";
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message.c_str());
    }
    uint8_t bytes[4] = {};
    const size_t read = reader.Read(bytes, size);
    uint32_t value = 0;
    for (size_t i = 0; i < read; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}
} // namespace

int32_t ByteStreamUtil::ReadInt32OrZero(ByteReader& reader)
{
    return static_cast<int32_t>(ReadLittleEndian(reader, 4));
}

uint32_t ByteStreamUtil::ReadUInt32OrZero(ByteReader& reader)
{
    return ReadLittleEndian(reader, 4);
}

uint16_t ByteStreamUtil::ReadUInt16OrZero(ByteReader& reader)
{
    return static_cast<uint16_t>(ReadLittleEndian(reader, 2));
}
} // namespace Game
