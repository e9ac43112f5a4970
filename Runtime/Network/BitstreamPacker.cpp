#include "Runtime/Network/BitstreamPacker.h"

#include "Platform/NetPeer/StringCompressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// The view ID's record form: level prefix, number, kind.
struct ViewIDRecord
{
    uint32_t levelPrefix;
    uint32_t id;
    int32_t type;
};
static_assert(sizeof(ViewIDRecord) == 12);
} // namespace

BitstreamPacker::BitstreamPacker(Net::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousData,
                                 int32_t previousSize, bool reading)
    : m_Stream(stream), m_PreviousData(previousData), m_PreviousSize(previousData != nullptr ? previousSize : 0),
      m_NewState(newState), m_Reading(reading)
{
    if (m_NewState != nullptr)
        m_NewState->clear();
}

BitstreamPacker::BitstreamPacker(Net::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}

template <class T> T BitstreamPacker::TakePrevious()
{
    // A record shorter than the values asked of it supplies zeros; the
    // position advances all the same, so later values stay in place.
    T value{};
    if (m_PreviousPosition >= 0 && m_PreviousPosition + static_cast<int32_t>(sizeof(T)) <= m_PreviousSize)
        std::memcpy(&value, m_PreviousData + m_PreviousPosition, sizeof(T));
    m_PreviousPosition += static_cast<int32_t>(sizeof(T));
    return value;
}

std::string BitstreamPacker::TakePreviousText()
{
    const int32_t length = TakePrevious<int32_t>();
    if (length <= 0)
        return std::string();
    const int32_t start = m_PreviousPosition;
    m_PreviousPosition += length;
    if (start > m_PreviousSize || length > m_PreviousSize - start)
        return std::string();
    return std::string(reinterpret_cast<const char*>(m_PreviousData + start), static_cast<size_t>(length));
}

void BitstreamPacker::Append(const void* bytes, size_t count)
{
    if (count == 0)
        return;
    const size_t at = m_NewState->size();
    m_NewState->resize(at + count);
    std::memcpy(m_NewState->data() + at, bytes, count);
}

void BitstreamPacker::AppendText(const std::string& text)
{
    AppendValue(static_cast<int32_t>(text.size()));
    Append(text.data(), text.size());
}

bool BitstreamPacker::ReadFlag(bool& flag)
{
    if (m_Stream.Read(flag))
        return true;
    m_Ok = false;
    return false;
}

template <class T, class Unchanged> void BitstreamPacker::SerializeDelta(T& value, Unchanged unchanged)
{
    if (m_NewState == nullptr)
    {
        if (m_Reading)
            m_Ok &= m_Stream.Read(value);
        else
        {
            m_Stream.Write(value);
            m_Changed = true;
        }
        return;
    }
    const T previous = TakePrevious<T>();
    if (!m_Reading)
    {
        // An unchanged value keeps the previous one in the record, so small
        // float drifts add up until they exceed the delta and are sent.
        if (unchanged(value, previous))
        {
            m_Stream.Write(false);
            AppendValue(previous);
        }
        else
        {
            m_Stream.Write(true);
            m_Stream.Write(value);
            m_Changed = true;
            AppendValue(value);
        }
        return;
    }
    bool changed = false;
    if (!ReadFlag(changed) || !changed)
        value = previous;
    else if (!m_Stream.Read(value))
    {
        m_Ok = false;
        value = previous;
    }
    AppendValue(value);
}

template <class T> void BitstreamPacker::SerializeExact(T& value)
{
    SerializeDelta(value, [](const T& a, const T& b) { return a == b; });
}

void BitstreamPacker::Serialize(bool& value)
{
    // The bit is the value itself in both modes; the record only keeps it.
    if (m_Reading)
    {
        if (!m_Stream.Read(value))
            m_Ok = false;
    }
    else
        m_Stream.Write(value);
    if (m_NewState == nullptr)
    {
        m_Changed |= !m_Reading;
        return;
    }
    const bool previous = TakePrevious<uint8_t>() != 0;
    if (!m_Reading && value != previous)
        m_Changed = true;
    AppendValue(static_cast<uint8_t>(value ? 1 : 0));
}

void BitstreamPacker::Serialize(uint8_t& value)
{
    SerializeExact(value);
}

void BitstreamPacker::Serialize(int16_t& value)
{
    SerializeExact(value);
}

void BitstreamPacker::Serialize(int32_t& value)
{
    SerializeExact(value);
}

void BitstreamPacker::Serialize(float& value, float maxDelta)
{
    SerializeDelta(value, [maxDelta](float a, float b) { return std::fabs(a - b) <= maxDelta; });
}

void BitstreamPacker::Serialize(Vector3f& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void BitstreamPacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    auto writeID = [&] {
        // An ID outside every compact form cannot be sent; the reader would
        // lose its place, so the pass is marked failed.
        if (!WriteViewID(m_Stream, value))
            m_Ok = false;
    };
    if (m_NewState == nullptr)
    {
        if (m_Reading)
            m_Ok &= ReadViewID(m_Stream, value);
        else
        {
            writeID();
            m_Changed = true;
        }
        return;
    }
    const ViewIDRecord record = TakePrevious<ViewIDRecord>();
    const NetworkViewID previous{record.levelPrefix, record.id, record.type};
    if (!m_Reading)
    {
        if (value == previous)
            m_Stream.Write(false);
        else
        {
            m_Stream.Write(true);
            writeID();
            m_Changed = true;
        }
    }
    else
    {
        bool changed = false;
        NetworkViewID read;
        if (!ReadFlag(changed) || !changed)
            value = previous;
        else if (ReadViewID(m_Stream, read))
            value = read;
        else
        {
            m_Ok = false;
            value = previous;
        }
    }
    AppendValue(ViewIDRecord{value.m_LevelPrefix, value.m_ID, value.m_Type});
}

void BitstreamPacker::Serialize(std::string& value)
{
    if (m_NewState == nullptr)
    {
        if (m_Reading)
            m_Ok &= Net::DecodeString(value, Net::kMaxCompressedText, m_Stream);
        else
        {
            Net::EncodeString(value, Net::kMaxCompressedText, m_Stream);
            m_Changed = true;
        }
        return;
    }
    const std::string previous = TakePreviousText();
    if (!m_Reading)
    {
        if (value == previous)
            m_Stream.Write(false);
        else
        {
            m_Stream.Write(true);
            // The record keeps what the receiver will decode: the text as
            // the compressor cuts it.
            if (value.size() > Net::kMaxCompressedText)
                value.resize(Net::kMaxCompressedText);
            Net::EncodeString(value, Net::kMaxCompressedText, m_Stream);
            m_Changed = true;
        }
    }
    else
    {
        bool changed = false;
        if (!ReadFlag(changed) || !changed)
            value = previous;
        else if (!Net::DecodeString(value, Net::kMaxCompressedText, m_Stream))
        {
            m_Ok = false;
            value = previous;
        }
    }
    AppendText(value);
}

void BitstreamPacker::Serialize(uint8_t* data, int32_t& length)
{
    if (m_NewState == nullptr)
    {
        const uint32_t count = length > 0 ? static_cast<uint32_t>(length) : 0;
        if (m_Reading)
            m_Ok &= m_Stream.ReadBytes(data, count);
        else
        {
            m_Stream.WriteBytes(data, count);
            m_Changed = true;
        }
        return;
    }
    // Both ends take the previous buffer's length; a caller's buffer that
    // is shorter bounds it, so nothing is written past its end.
    const std::string previous = TakePreviousText();
    const int32_t capacity = length > 0 ? length : 0;
    const int32_t count = std::min(static_cast<int32_t>(previous.size()), capacity);
    length = count;
    const auto* previousBytes = reinterpret_cast<const uint8_t*>(previous.data());
    if (!m_Reading)
    {
        // Compared as texts: up to the first zero byte.
        const bool same = std::strncmp(reinterpret_cast<const char*>(data), previous.data(),
                                       static_cast<size_t>(count)) == 0;
        m_Stream.Write(!same);
        const uint8_t* appended = previousBytes;
        if (!same)
        {
            m_Stream.WriteBytes(data, static_cast<size_t>(count));
            m_Changed = true;
            appended = data;
        }
        AppendValue(count);
        Append(appended, static_cast<size_t>(count));
        return;
    }
    bool changed = false;
    const uint8_t* appended = previousBytes;
    if (ReadFlag(changed) && changed)
    {
        if (m_Stream.ReadBytes(data, static_cast<size_t>(count)))
            appended = data;
        else
            m_Ok = false;
    }
    AppendValue(count);
    Append(appended, static_cast<size_t>(count));
}
} // namespace Nuvra
