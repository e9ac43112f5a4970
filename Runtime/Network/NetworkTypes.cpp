/*
 * Prints view IDs and converts them to and from a compact form of 16 or 32 bits. WriteViewID takes
 * the shortest form that holds the ID and ReadViewID recognises it by its leading flag bits, so
 * flag order and field widths must change in both together.
 */
#include "Runtime/Network/NetworkTypes.h"

#include <cstdio>

namespace Nuvra
{
std::string NetworkViewID::ToString() const
{
    // The longest text is 9 + 10 + 15 + 10 = 44 characters plus the terminator.
    char text[64];
    if (m_Type == kSceneType)
        std::snprintf(text, sizeof text, "SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    else
        std::snprintf(text, sizeof text, "AllocatedID: %u", m_ID);
    return text;
}

bool WriteViewID(Net::BitStream& stream, const NetworkViewID& id)
{
    if (id.m_Type == NetworkViewID::kSceneType)
    {
        // Two flags, 4 and 10 bits make 16. Level 2 with ID 5 goes out as 0, 0, 2, 5.
        if (id.m_ID < 1024 && id.m_LevelPrefix <= 15)
        {
            stream.Write(false);
            stream.Write(false);
            stream.WriteBitsOf(id.m_LevelPrefix, 4);
            stream.WriteBitsOf(id.m_ID, 10);
            return true;
        }
        // Three flags, 15 and 14 bits make 32; the second flag stays clear because set it would
        // announce the reserved form.
        if (id.m_ID <= 16383 && id.m_LevelPrefix <= 32767)
        {
            stream.Write(true);
            stream.Write(false);
            stream.Write(false);
            stream.WriteBitsOf(id.m_LevelPrefix, 15);
            stream.WriteBitsOf(id.m_ID, 14);
            return true;
        }
        return false;
    }
    // An allocated ID travels without its level prefix, which reads back as 0.
    if (id.m_ID <= 16383)
    {
        stream.Write(false);
        stream.Write(true);
        stream.WriteBitsOf(id.m_ID, 14);
        return true;
    }
    if (id.m_ID <= kMaxEncodableAllocatedViewID)
    {
        stream.Write(true);
        stream.Write(false);
        stream.Write(true);
        stream.WriteBitsOf(id.m_ID, 29);
        return true;
    }
    return false;
}

bool ReadViewID(Net::BitStream& stream, NetworkViewID& id)
{
    id = NetworkViewID{};
    // Covers the shortest form whole, so the flag reads below need no check.
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false, wide = false, allocated = false;
    stream.Read(longForm);
    if (!longForm)
    {
        stream.Read(allocated);
        if (allocated)
        {
            id.m_Type = NetworkViewID::kAllocatedType;
            return stream.ReadBitsOf(id.m_ID, 14);
        }
        id.m_Type = NetworkViewID::kSceneType;
        return stream.ReadBitsOf(id.m_LevelPrefix, 4) && stream.ReadBitsOf(id.m_ID, 10);
    }
    stream.Read(wide);
    if (wide)
    {
        // The reserved 64-bit form: nothing writes it, and what follows it
        // cannot be located; the message is refused.
        stream.IgnoreBits(62);
        return false;
    }
    // Two flags are consumed, so 32 - 2 = 30 bits must remain.
    if (stream.GetNumberOfUnreadBits() < 30)
        return false;
    stream.Read(allocated);
    if (allocated)
    {
        id.m_Type = NetworkViewID::kAllocatedType;
        return stream.ReadBitsOf(id.m_ID, 29);
    }
    id.m_Type = NetworkViewID::kSceneType;
    return stream.ReadBitsOf(id.m_LevelPrefix, 15) && stream.ReadBitsOf(id.m_ID, 14);
}
} // namespace Nuvra
